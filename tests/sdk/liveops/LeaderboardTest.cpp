/*
 * Checks how scores are posted and boards are read, for a permanent leaderboard and for timed
 * seasons. Packed strings are parsed directly, with no server. The other tests use the logged-in
 * fixture: they may seed the backend or fake a reply, start an SDK call whose callbacks write to
 * local variables, and pump until a callback has fired before they check anything. Two kinds of
 * failure recur: a refusal arrives as status 200 with an empty message, and a reply that can't be
 * read arrives as status 500.
 */
#include <gtest/gtest.h>

#include "LiveOpsTestBase.h"
#include "sdk/liveops/ORQLeaderboadSeason.h"
#include "sdk/liveops/ORQLeaderboard.h"

namespace orq::test {

// ---------------------------------------------------------------- packed entries

struct PackedCase {
  const char* name;
  const char* text;
  // When false, parsing must throw, and the score and isSelf of the row are not looked at.
  bool readable;
  int64_t score;
  bool isSelf;
};

class PackedEntryTest : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedEntryTest, SixOrSevenFields) {
  const auto& c = GetParam();
  // A rejected text yields no item, so the test ends before the field checks.
  if (!c.readable) {
    EXPECT_THROW(LeaderboardItem::FromPacked(c.text), std::invalid_argument);
    return;
  }
  // The first five fields are the same in each readable row and are checked as literals; score and
  // isSelf vary by row.
  const auto item = LeaderboardItem::FromPacked(c.text);
  EXPECT_EQ(item.countryCode, "VN");
  EXPECT_EQ(item.country, "Viet Nam");
  EXPECT_EQ(item.userId, "u1");
  EXPECT_EQ(item.userName, "Ann");
  EXPECT_EQ(item.avatar, "av");
  EXPECT_EQ(item.score, c.score);
  EXPECT_EQ(item.isSelf, c.isSelf);
}

// A seventh field of "0" marks the entry as the caller's own; "1" or no seventh field does not. So
// "...|av|120|0" gives score 120 and isSelf true. A score that is not a number, such as "lots",
// reads as 0 without an error, while five fields are too few and throw.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedEntryTest,
    ::testing::Values(PackedCase{"six", "VN|Viet Nam|u1|Ann|av|120", true, 120, false},
                      PackedCase{"seventhZero", "VN|Viet Nam|u1|Ann|av|120|0", true, 120, true},
                      PackedCase{"seventhOne", "VN|Viet Nam|u1|Ann|av|120|1", true, 120, false},
                      PackedCase{"scoreNotNumber", "VN|Viet Nam|u1|Ann|av|lots|0", true, 0, true},
                      PackedCase{"five", "VN|Viet Nam|u1|Ann|av", false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardRangeTest, BothEndsParsedOrZeroAndABarIsRequired) {
  using Season = ORQLeaderboadSeason;
  // The text is split at the bar: "1|10" gives fromTop 1 and toTop 10.
  auto r = Season::RewardTopData::From({"1|10", "gold"});
  EXPECT_EQ(r.fromTop, 1);
  EXPECT_EQ(r.toTop, 10);
  EXPECT_EQ(r.reward, "gold");
  // An end that is not a number becomes 0, but a range with no bar at all is rejected.
  EXPECT_EQ(Season::RewardTopData::From({"4|top", ""}).toTop, 0);
  EXPECT_THROW(Season::RewardTopData::From({"4", ""}), std::invalid_argument);
}

// ---------------------------------------------------------------- permanent board

class LeaderboardTest : public LiveOpsTestBase {};

TEST_F(LeaderboardTest, PostedScoreShowsInTheGlobalAndCountryLists) {
  // The two rivals hold 900 and 10, so the player's 450 must land between them, at rank 2 of 3.
  server->ApplySeed(R"({"players":[{"userId":"rival","name":"Rival","countryCode":"VN"},
      {"userId":"far","name":"Far","countryCode":"US"}],
      "leaderboard":{"appId":"test-app","scores":{"rival":900,"far":10}}})");
  bool posted = false;
  Failure f;
  ORQLeaderboard::UpdateScore(450, [&] { posted = true; }, Record(f));
  // The wait also ends on an error, so a failed post shows up at the next assertion instead of
  // using up the whole wait.
  ASSERT_TRUE(PumpUntil([&] { return posted || f.calls; }));
  ASSERT_TRUE(posted);
  // The log line stores the body as a string, so it is parsed a second time. Comparing parsed
  // values keeps spacing and key order out of the check.
  EXPECT_EQ(nlohmann::json::parse(Requests("/api/leaderboard/update")[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"score":450})"));

  // The post has been confirmed by now, so the list must already contain the new score.
  std::optional<LeaderboardInfo> global;
  ORQLeaderboard::GetLeaderBoardGlobal([&](const LeaderboardInfo& i) { global = i; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return global.has_value(); }));
  EXPECT_EQ(global->score, 450);
  EXPECT_EQ(global->rank, 2);
  ASSERT_EQ(global->leaderboard.size(), 3u);
  EXPECT_EQ(global->leaderboard[0].userName, "Rival");
  EXPECT_FALSE(global->leaderboard[0].isSelf);
  EXPECT_TRUE(global->leaderboard[1].isSelf);
  EXPECT_EQ(global->leaderboard[1].userId, core->UserId);

  std::optional<LeaderboardInfo> country;
  ORQLeaderboard::GetLeaderBoardInCountry([&](const LeaderboardInfo& i) { country = i; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return country.has_value(); }));
  ASSERT_EQ(country->leaderboard.size(), 1u) << "the player has no country; only 'far' and 'rival' have one";
  EXPECT_EQ(f.calls, 0);
}

TEST_F(LeaderboardTest, RefusedPostIsAnErrorWithStatus200) {
  Failure f;
  bool posted = false;
  // The backend refuses a negative score but still replies with HTTP 200. Since Failure starts
  // with status -1, reading 200 proves that the callback delivered it.
  ORQLeaderboard::UpdateScore(-5, [&] { posted = true; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls > 0; }));
  EXPECT_FALSE(posted);
  EXPECT_EQ(f.status, 200);
  EXPECT_EQ(f.message, "");
}

TEST_F(LeaderboardTest, DroppedPostReachesTheServerOnceAndFails) {
  // The login left a keep-alive connection that this post reuses.
  server->SetFaults(R"([{"path":"/api/leaderboard/update","drop":true,"times":1}])");
  // The fault applies to one request, so a second attempt would get through and show up as a
  // success or as a second log line.
  Failure f;
  bool posted = false;
  ORQLeaderboard::UpdateScore(450, [&] { posted = true; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return posted || f.calls > 0; }));
  EXPECT_FALSE(posted);
  EXPECT_EQ(f.calls, 1);
  // Status 0 stands for a connection that ended without an HTTP reply.
  EXPECT_EQ(f.status, 0);
  // Gives a late resend time to reach the server; without this the count could be read too soon.
  PumpFor(0.2);
  EXPECT_EQ(Requests("/api/leaderboard/update").size(), 1u) << "sent again after the drop";
}

TEST_F(LeaderboardTest, UnreadableEntryFailsTheHandlerWith500) {
  // The entry has five fields, one short of the six needed. That one entry fails the whole call,
  // and the caller sees 500 although the reply itself had status 200.
  Reply("/api/leaderboard/global", R"({"username":"me","leaderboard":["VN|x|u|n|a"]})");
  Failure f;
  bool called = false;
  ORQLeaderboard::GetLeaderBoardGlobal([&](const LeaderboardInfo&) { called = true; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls > 0; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(f.status, 500);
}

TEST_F(LeaderboardTest, ErrorStatusReachesTheCallback) {
  server->SetFaults(R"([{"path":"/api/leaderboard/country","status":503,"message":"busy"}])");
  Failure f;
  // The success callback may be null when the reply is an error.
  ORQLeaderboard::GetLeaderBoardInCountry(nullptr, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls > 0; }));
  EXPECT_EQ(f.status, 503);
  EXPECT_EQ(f.message, "busy");
}

// ---------------------------------------------------------------- seasons

class SeasonTest : public LiveOpsTestBase {
 protected:
  // Needs the logged-in user's id, so call it after SetUp. "live" has an hour left. "over" ended a
  // minute ago but can still be claimed for an hour; there the player's 40 is behind the
  // champion's 1000, which gives rank 2, bracket "2|5" and the reward "cup".
  void Seed() {
    server->ApplySeed(R"({"seasons":[
        {"id":"live","scoreType":"stars","eventType":2,"endInSeconds":3600,"endClaimInSeconds":7200,
         "rewards":[{"topRange":"1|3","reward":"gold"},{"topRange":"4|10","reward":"silver"}]},
        {"id":"over","endInSeconds":-60,"endClaimInSeconds":3600,
         "rewards":[{"topRange":"1|1","reward":"crown"},{"topRange":"2|5","reward":"cup"}],
         "scores":{"champ":1000,")" + core->UserId + R"(":40}}]})");
  }
};

TEST_F(SeasonTest, ActiveSeasonsWithRewardBrackets) {
  Seed();
  std::optional<std::vector<ORQLeaderboadSeason::EventData>> events;
  Failure f;
  ORQLeaderboadSeason::GetActiveEventsData([&](const auto& e) { events = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return events.has_value(); }));
  // "over" is past its end and must be left out, even though its claim period is still open.
  ASSERT_EQ(events->size(), 1u);
  const auto& live = (*events)[0];
  EXPECT_EQ(live.id, "live");
  EXPECT_EQ(live.scoreType, "stars");
  EXPECT_EQ(live.eventType, 2);
  // The times depend on the clock, so just their order is checked: the seed puts the end at 3600
  // seconds and the claim end at 7200.
  EXPECT_GT(live.endClaimTime, live.endTime);
  ASSERT_EQ(live.rewards.size(), 2u);
  EXPECT_EQ(live.rewards[1].fromTop, 4);
  EXPECT_EQ(live.rewards[1].toTop, 10);
}

TEST_F(SeasonTest, EmptyActiveListAndRangeWithoutBar) {
  // Nothing is seeded here, so the first call must succeed with an empty list rather than report
  // an error.
  std::optional<std::vector<ORQLeaderboadSeason::EventData>> events;
  Failure f;
  ORQLeaderboadSeason::GetActiveEventsData([&](const auto& e) { events = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return events.has_value(); }));
  EXPECT_TRUE(events->empty());
  // One range written "1-3" instead of "1|3" makes the whole list fail.
  Reply("/api/leaderboardseason/events", R"([{"id":"x","rewards":[{"topRange":"1-3","reward":"r"}]}])");
  ORQLeaderboadSeason::GetActiveEventsData([&](const auto&) { ADD_FAILURE(); }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls > 0; }));
  EXPECT_EQ(f.status, 500);
}

TEST_F(SeasonTest, ScoreListFinishAndClaimOnce) {
  Seed();
  Failure f;
  bool posted = false;
  ORQLeaderboadSeason::UpdateScore("live", 77, [&] { posted = true; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return posted; }));
  EXPECT_EQ(nlohmann::json::parse(Requests("/api/leaderboardseason/update")[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"eventId":"live","score":77})"));

  // Nobody else has a score in "live", so 77 is enough for rank 1.
  std::optional<LeaderboardInfo> board;
  ORQLeaderboadSeason::GetLeaderBoard("live", [&](const LeaderboardInfo& i) { board = i; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return board.has_value(); }));
  EXPECT_EQ(board->rank, 1);
  EXPECT_EQ(board->score, 77);

  std::optional<std::vector<ORQLeaderboadSeason::EventFinishedData>> finished;
  ORQLeaderboadSeason::GetFinishEvents([&](const auto& e) { finished = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return finished.has_value(); }));
  ASSERT_EQ(finished->size(), 1u);
  EXPECT_EQ((*finished)[0].id, "over");
  EXPECT_EQ((*finished)[0].rank, 2);
  EXPECT_EQ((*finished)[0].reward, "cup");
  // Players come in rank order, with the champion first and the caller second.
  ASSERT_EQ((*finished)[0].topPlayerDatas.size(), 2u);
  EXPECT_TRUE((*finished)[0].topPlayerDatas[1].isSelf);

  int claimed = 0;
  ORQLeaderboadSeason::ClaimReward("over", [&] { ++claimed; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return claimed == 1; }));
  // A reward can be claimed once. The repeat goes to the error callback as a refusal, and the
  // success count stays at 1.
  ORQLeaderboadSeason::ClaimReward("over", [&] { ++claimed; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls == 1; }));
  EXPECT_EQ(claimed, 1);
  EXPECT_EQ(f.status, 200);
  EXPECT_EQ(f.message, "");
}

TEST_F(SeasonTest, PostToAFinishedSeasonIsRefused) {
  Seed();
  Failure f;
  // The open claim period of "over" does not let new scores in.
  ORQLeaderboadSeason::UpdateScore("over", 5, [] { ADD_FAILURE(); }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls > 0; }));
  EXPECT_EQ(f.status, 200);
}

}  // namespace orq::test
