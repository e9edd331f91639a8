/*
 * Tests timeline and progress events, which share one set of ranking endpoints and are told apart
 * by rankingType, 1 for timeline and 2 for progress. Plain score posts pass through one rate-limit
 * window that runs on game time, so these tests move game time with Play and then count the posts
 * the server logged. Posts that also return a leaderboard skip the window. Fetches and claims
 * follow the usual pattern of starting a call and pumping until its callback fires.
 */
#include <gtest/gtest.h>

#include "LiveOpsTestBase.h"
#include "sdk/core/Constants.h"
#include "sdk/liveops/ORQEventProgress.h"
#include "sdk/liveops/ORQEventTimeline.h"

namespace orq::test {

TEST(PlayerEntryTest, FourFieldsOrMoreAndAFifthMarksTheCaller) {
  using U = RankingEventRecords::UserData;
  auto four = U::FromPacked("u1|Ann|av|42");
  EXPECT_EQ(four.userId, "u1");
  EXPECT_EQ(four.userName, "Ann");
  EXPECT_EQ(four.avatar, "av");
  EXPECT_EQ(four.score, 42);
  EXPECT_FALSE(four.isSelf);
  // The trailing bar alone creates an empty fifth field, and that is enough to mark the caller.
  EXPECT_TRUE(U::FromPacked("u1|Ann|av|42|").isSelf) << "a fifth field, whatever it holds";
  // A score that is not a number reads as 0, but three fields are too few and throw.
  EXPECT_EQ(U::FromPacked("u1|Ann|av|many").score, 0);
  EXPECT_THROW(U::FromPacked("u1|Ann|av"), std::invalid_argument);
}

class TimedEventsTest : public LiveOpsTestBase {
 protected:
  void SetUp() override {
    LiveOpsTestBase::SetUp();
    // The timeline event accepts ratings from 0 to 5, and the progress event is found by its
    // trigger point.
    server->ApplySeed(R"({"timelineEvents":[{"id":"tl","scoreType":"coins","eventType":1,"endInSeconds":3600,
        "milestones":"10,20","minRating":0,"maxRating":5,"rewards":[{"topRange":"1|5","reward":"chest"}]}],
        "progressEvents":[{"id":"pg","triggerPoint":"level_20","endInSeconds":3600}]})");
  }
  // Counts both kinds of event, since they post to the same path.
  int Posts() const {
    return static_cast<int>(Requests("/api/sdk/ranking/updatescore").size());
  }
  // Game time for the score timer, then real time for the requests to land.
  void Play(double gameSeconds) {
    // Passing 0 adds no game time and just lets pending requests arrive.
    runner.RunSeconds(gameSeconds);
    PumpFor(0.2);
  }
};

TEST_F(TimedEventsTest, ScorePostsAreRateLimitedBySharedTimer) {
  ORQEventTimeline::UpdateScore("tl", 1);
  PumpFor(0.2);
  EXPECT_EQ(Posts(), 0) << "the window starts closed";
  Play(20);
  ORQEventTimeline::UpdateScore("tl", 2);
  // Five seconds after an accepted post the window is still closed, for both kinds of event.
  Play(5);
  ORQEventTimeline::UpdateScore("tl", 3);
  ORQEventProgress::UpdateScore("pg", 4);
  Play(0);
  EXPECT_EQ(Posts(), 1) << "5 s later, and the other kind, are dropped";
  // 5 + 15 makes 20 seconds since the accepted post. The dropped calls in between did not restart
  // the wait, or the next post would be dropped too.
  Play(15);
  ORQEventProgress::UpdateScore("pg", 5);
  Play(0);
  ASSERT_EQ(Posts(), 2);
  const auto last = Requests("/api/sdk/ranking/updatescore").back();
  EXPECT_EQ(last["query"], "rankingType=2");
  // The body holds 5, so the dropped scores 3 and 4 were not queued for later.
  EXPECT_EQ(nlohmann::json::parse(last["body"].get<std::string>()), nlohmann::json::parse(R"({"eventId":"pg","score":5})"));
}

TEST_F(TimedEventsTest, PostWhileLoggedOutStillUsesTheWindow) {
  Play(20);
  core->OnMaintain.Add([](const std::string&) {});
  server->SetFaults(R"([{"path":"/api/time/utctime","maintenance":"m"}])");
  // Log out through a maintenance reply.
  core->StartRequest<std::string>(RequestInfo(server->BaseUrl() + "/api/time/utctime", "GET"), nullptr, nullptr, false);
  ASSERT_TRUE(PumpUntil([&] { return !core->IsLoggedIn(); }));
  // Confirms that the window is open, so that the false below can be put down to UpdateScore.
  ASSERT_TRUE(core->IsAllowSendScore());
  ORQEventTimeline::UpdateScore("tl", 9);
  // The call closes the window even though, logged out, it sends nothing.
  EXPECT_FALSE(core->IsAllowSendScore());
  PumpFor(0.2);
  EXPECT_EQ(Posts(), 0);
}

class WideWindowTest : public TimedEventsTest {
 protected:
  // SetUp reads this when it starts the server, before the login, so the setting is in place when
  // the SDK logs in.
  std::string ServerSettings() const override { return R"({"delayTimeSendScore":60})"; }
};

TEST_F(WideWindowTest, LoginTunableWidensTheWindow) {
  // Thirty seconds would be enough with the default setting but not with 60. The dropped post does
  // not restart the wait, so another 30 seconds opens the window.
  Play(30);
  ORQEventTimeline::UpdateScore("tl", 1);
  Play(0);
  EXPECT_EQ(Posts(), 0);
  Play(30);
  ORQEventTimeline::UpdateScore("tl", 1);
  Play(0);
  EXPECT_EQ(Posts(), 1);
}

TEST_F(TimedEventsTest, TimelineEventsByRatingPoint) {
  std::optional<std::vector<ORQEventTimeline::EventData>> events;
  Failure f;
  ORQEventTimeline::GetActiveEventsData(2.5, [&](const auto& e) { events = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return events.has_value(); }));
  ASSERT_EQ(events->size(), 1u);
  EXPECT_EQ((*events)[0].id, "tl");
  EXPECT_EQ((*events)[0].milestones, "10,20");
  EXPECT_EQ((*events)[0].rewards[0].toTop, 5);
  // Compared as text, so the order of the parameters and the form "2.5" are part of the check.
  EXPECT_EQ(Requests("/api/sdk/ranking/events").back()["query"], "rankingType=1&ratingPoint=2.5");
  // Cleared so that the next wait can't be met by the first result. Rating 9 lies outside 0 to 5
  // and gives an empty list, not an error.
  events.reset();
  ORQEventTimeline::GetActiveEventsData(9, [&](const auto& e) { events = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return events.has_value(); }));
  EXPECT_TRUE(events->empty());
}

TEST_F(TimedEventsTest, ProgressEventOnlyWhenTheBackendHasOne) {
  std::optional<ORQEventProgress::EventData> event;
  Failure f;
  ORQEventProgress::GetEventData("level_20", [&](const auto& e) { event = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return event.has_value(); }));
  EXPECT_EQ(event->id, "pg");
  EXPECT_EQ(event->triggerPoint, "level_20");
  bool called = false;
  ORQEventProgress::GetEventData("level_99", [&](const auto&) { called = true; }, Record(f));
  // With no matching event neither callback runs, so the wait watches the request log instead. The
  // extra pumping gives the reply time to be handled.
  ASSERT_TRUE(PumpUntil([&] { return Requests("/api/sdk/ranking/events").size() == 2; }));
  PumpFor(0.2);
  EXPECT_FALSE(called);
  EXPECT_EQ(f.calls, 0);
}

TEST_F(TimedEventsTest, LeaderboardPostIsNotRateLimitedAndKeepsQueryOrder) {
  std::optional<std::vector<ORQEventTimeline::UserData>> players;
  Failure f;
  // No game time has passed and the window is still closed, yet this post goes through.
  ORQEventTimeline::UpdateScoreAndGetLeaderBoard("tl", 33, [&](const auto& p) { players = p; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return players.has_value(); }));
  ASSERT_EQ(players->size(), 1u);
  EXPECT_EQ((*players)[0].score, 33);
  EXPECT_TRUE((*players)[0].isSelf);
  EXPECT_EQ(Requests("/api/sdk/ranking/leaderboard/tl").back()["query"], "score=33&rankingType=1");
  EXPECT_FALSE(core->IsAllowSendScore()) << "the timer is neither used nor reset";
  players.reset();
  ORQEventProgress::UpdateScoreAndGetLeaderBoard("pg", 7, [&](const auto& p) { players = p; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return players.has_value(); }));
  // The two kinds put their parameters in opposite order: score first for timeline, rankingType
  // first for progress.
  EXPECT_EQ(Requests("/api/sdk/ranking/leaderboard/pg").back()["query"], "rankingType=2&score=7");
}

TEST_F(TimedEventsTest, BadRepliesAndRefusedClaims) {
  Failure f;
  // The entry has three fields where four are needed, so the call fails with 500.
  Reply("/api/sdk/ranking/leaderboard/*", R"(["u|n|a"])");
  ORQEventTimeline::UpdateScoreAndGetLeaderBoard("tl", 1, [](const auto&) { ADD_FAILURE(); }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls == 1; }));
  EXPECT_EQ(f.status, 500);
  Reply("/api/sdk/ranking/finishes", "not json");
  ORQEventProgress::GetFinishEvents([](const auto&) { ADD_FAILURE(); }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls == 2; }));
  EXPECT_EQ(f.status, 500);
  // Hands later requests back to the backend's own logic. "tl" still has an hour to run, so its
  // reward can't be claimed yet and the claim is refused.
  server->ClearFaults();
  ORQEventTimeline::ClaimReward("tl", [] { ADD_FAILURE(); }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return f.calls == 3; }));
  EXPECT_EQ(f.status, 200);
  EXPECT_EQ(f.message, "");
}

TEST_F(TimedEventsTest, FinishedEventWithRankRewardAndClaim) {
  // The event ended 10 seconds ago and can be claimed for 600. The player's 70 is behind 90, which
  // gives place 2, inside bracket "1|2", and so the reward "gem".
  server->ApplySeed(R"({"timelineEvents":[{"id":"old","endInSeconds":-10,"endClaimInSeconds":600,"milestones":"m",
      "rewards":[{"topRange":"1|2","reward":"gem"}],"scores":{")" + core->UserId + R"(":70,"x":90}}]})");
  std::optional<std::vector<ORQEventTimeline::EventFinishedData>> finished;
  Failure f;
  ORQEventTimeline::GetFinishEvents([&](const auto& e) { finished = e; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return finished.has_value(); }));
  ASSERT_EQ(finished->size(), 1u);
  EXPECT_EQ((*finished)[0].top, 2);
  EXPECT_EQ((*finished)[0].reward, "gem");
  EXPECT_EQ((*finished)[0].milestones, "m");
  ASSERT_EQ((*finished)[0].topPlayerDatas.size(), 2u);
  EXPECT_TRUE((*finished)[0].topPlayerDatas[1].isSelf);
  bool claimed = false;
  ORQEventTimeline::ClaimReward("old", [&] { claimed = true; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));
}

}  // namespace orq::test
