/*
 * Drives the routes that act for a player over real HTTP: properties, referrers and invites,
 * update checks, bug reports, newsletter, leaderboards, seasons, ranking events, mail and ads.
 * Each fixture test has its own server with one logged-in device; state comes from ApplySeed or
 * from earlier calls, and is read back through later calls or the server's accessors. Many of
 * these routes answer 200 with a bare digit as the outcome, so the body has to be checked and not
 * just the status. The last test loads its seed from a file at construction instead.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

// A logged-in device with shortcuts for its bearer calls.
class LiveOpsRoutesTest : public ::testing::Test {
 protected:
  // Runs before each test on a new server, so nothing carries over between tests. Seeds that
  // mention userId depend on this login having happened.
  void SetUp() override {
    const json login = ts.Login("device-1");
    token = login["accessToken"];
    userId = login["userId"];
  }
  // An empty t means the fixture's own token. Another value is sent as it stands, which lets a
  // test act as a second user or present a token the server does not know.
  httplib::Headers Auth(const std::string& t = "") const { return {{"Authorization", "Bearer " + (t.empty() ? token : t)}}; }
  std::pair<int, std::string> Get(const std::string& path, const std::string& t = "") {
    auto res = ts.Client()->Get(path.c_str(), Auth(t));
    // A call without a reply becomes status 0 and an empty body, so a comparison fails cleanly
    // instead of reading an empty result.
    return res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
  }
  std::pair<int, std::string> Post(const std::string& path, const std::string& body, const std::string& t = "") {
    auto res = ts.Client()->Post(path.c_str(), Auth(t), body, "application/json");
    return res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
  }

  TestServer ts;
  std::string token, userId;
};

using Reply = std::pair<int, std::string>;

TEST_F(LiveOpsRoutesTest, PropertiesKeepTheirJsonFormAndAreReadBackByField) {
  EXPECT_EQ(Post("/api/user/set", R"({"lang":"vi","level":7,"data":{"a":[1,2]},"name":"Ann"})"), Reply(200, "1"));
  // A second set merges into the first: level goes from 7 to 8 while the other three properties
  // stay.
  EXPECT_EQ(Post("/api/user/set", R"({"level":8})"), Reply(200, "1"));
  auto [status, body] = Get("/api/user/properties?fields=level,data,missing");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(json::parse(body), json::parse(R"({"level":8,"data":{"a":[1,2]}})"));
  // An empty field list returns all four properties, whereas an unknown name such as "missing"
  // above is just left out.
  EXPECT_EQ(json::parse(Get("/api/user/properties?fields=").second).size(), 4u);
  EXPECT_EQ(Post("/api/user/set", "[1,2]").first, 400);
  EXPECT_EQ(Get("/api/user/properties?fields=lang", "wrong").first, 401);
}

// The SDK percent-encodes the referrer; a client that inserts it unescaped
// sends the same text raw. Either way the text itself is stored.
TEST_F(LiveOpsRoutesTest, InstallReferrerIsStoredAsItsText) {
  // The raw "&" in the second row would normally start another query parameter, yet the stored
  // text keeps it. The third row shows one round of decoding, with %2B giving "+" and %20 a space.
  // In the last row "%zz" and the cut-off "%4" are not valid escapes and stay as they are.
  const struct {
    const char* wire;
    const char* stored;
  } cases[] = {
      {"utm_source%3Dads%26utm_medium%3Dcpc", "utm_source=ads&utm_medium=cpc"},
      {"utm_source=ads&utm_medium=cpc", "utm_source=ads&utm_medium=cpc"},
      {"q%3Da%2Bb%20c%26x%3D%25", "q=a+b c&x=%"},
      {"100%zz%4", "100%zz%4"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(Get(std::string("/api/user/log/referrer?referrer=") + c.wire), Reply(200, "1")) << c.wire;
    expected.push_back(c.stored);
  }
  // The list holds one entry per call, in the order of the calls.
  EXPECT_EQ(ts.server().ReferrersOf(userId), expected);
}

// Two calls from a second user and one from the owner of the code leave the count at 1. A call
// that earns no credit still answers "1", so only inviteCount can show the difference.
TEST_F(LiveOpsRoutesTest, InviteReferrerCreditsTheInviterOnceAndNeverItself) {
  const std::string code = Get("/api/user/inviteCode").second;
  ASSERT_EQ(code.size(), 8u);
  EXPECT_EQ(Get("/api/user/inviteCode").second, code) << "a user keeps one code";
  EXPECT_NE(Get("/api/user/inviteLink").second.find("referrer=inviteCode%3D" + code), std::string::npos);
  const std::string other = ts.Login("device-2")["accessToken"];
  // The SDK's referrer form, encoded once more and sent unescaped, upper case.
  std::string upper = code;
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Get("/api/user/log/referrer?referrer=inviteCode%3d" + upper, other), Reply(200, "1"));
  EXPECT_EQ(Get("/api/user/log/referrer?referrer=inviteCode%3d" + upper, other), Reply(200, "1"));
  EXPECT_EQ(Get("/api/user/log/referrer?referrer=inviteCode%3d" + code), Reply(200, "1"));
  EXPECT_EQ(Get("/api/user/inviteCount").second, "1");
  EXPECT_EQ(Get("/api/user/log/referrer?referrer=").first, 400);
}

// Versions are compared number by number: 1.9.3 is older than 1.10.0, although as plain text it
// would sort after it. When there is nothing newer, or no entry for the given os, the answer is
// 200 with an empty body.
TEST_F(LiveOpsRoutesTest, UpdateCheckAnswersOnlyNewerVersionsInTheAskedLanguage) {
  ts.server().ApplySeed(R"({"updates":[{"appId":"app-1","os":1,"version":"1.10.0","forceUpdate":1,
      "message":{"en":"New!","vi":"Moi!"},"link":"https://store/x"}]})");
  auto ask = [&](const std::string& version, const std::string& lang, int os = 1) {
    json body = {{"appId", "app-1"}, {"os", os}, {"version", version}, {"lang", lang}, {"sdkVersion", "1.1.6.0"}};
    auto res = ts.Client()->Post("/api/app/getUpdate", body.dump(), "application/json");
    return res ? Reply(res->status, res->body) : Reply(0, "");
  };
  EXPECT_EQ(json::parse(ask("1.9.3", "vi").second),
            json::parse(R"({"forceUpdate":1,"version":"1.10.0","message":"Moi!","link":"https://store/x"})"));
  // There is no "de" message, so the English one is used.
  EXPECT_EQ(json::parse(ask("1.9.3", "de").second)["message"], "New!");
  EXPECT_EQ(ask("1.10.0", "en"), Reply(200, ""));
  EXPECT_EQ(ask("1.9.3", "en", 2), Reply(200, ""));
  auto res = ts.Client()->Post("/api/app/getUpdate", "nope", "application/json");
  EXPECT_EQ(res->status, 400);
}

TEST_F(LiveOpsRoutesTest, BugReportStoresEveryFileUnderItsBaseName) {
  // The length is given for the first file because its bytes contain a zero, at which a plain
  // literal would end. Its name carries parent directories, of which only "log.txt" may remain.
  httplib::MultipartFormDataItems form = {{"name", "crash", "", ""},
                                          {"bugContent", "it broke", "", ""},
                                          {"files", std::string("a\0b", 3), "../../log.txt", "text/plain"},
                                          {"files", "PNG", "shot.png", "image/png"}};
  auto res = ts.Client()->Post("/api/bugs/log", Auth(), form);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "1");
  const auto reports = ts.server().BugReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].userId, userId);
  EXPECT_EQ(reports[0].name, "crash");
  EXPECT_EQ(reports[0].content, "it broke");
  ASSERT_EQ(reports[0].files.size(), 2u);
  EXPECT_EQ(reports[0].files[0].fileName, "log.txt");
  EXPECT_EQ(reports[0].files[0].bytes, std::string("a\0b", 3));
  EXPECT_EQ(reports[0].files[1].fileName, "shot.png");
  // A JSON body instead of a multipart form is refused.
  EXPECT_EQ(Post("/api/bugs/log", "{}").first, 400);
}

// The status goes from "0" for an unknown address to "1" once subscribed and "2" once
// unsubscribed. The other calls answer "1" when they changed something and "0" when there was
// nothing to act on, as with the second delete, or when the address is malformed.
TEST_F(LiveOpsRoutesTest, NewsletterStatusFollowsSubscribeUnsubscribeDelete) {
  EXPECT_EQ(Get("/api/sendy/subscribers/status/a%40b.com"), Reply(200, "0"));
  EXPECT_EQ(Post("/api/sendy/subscribe/a%40b.com?name=Ann%20B", R"({"level":"3"})"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/sendy/subscribers/status/a%40b.com"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/sendy/unsubscribe/a%40b.com"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/sendy/subscribers/status/a%40b.com"), Reply(200, "2"));
  EXPECT_EQ(Get("/api/sendy/subscribers/delete/a%40b.com"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/sendy/subscribers/delete/a%40b.com"), Reply(200, "0"));
  EXPECT_EQ(Post("/api/sendy/subscribe/not-an-address", ""), Reply(200, "0"));
  EXPECT_EQ(Get("/api/sendy/unsubscribe/x%40y.com"), Reply(200, "0"));
}

// The caller posts 100, then 60, then -1. The 60 is accepted but does not lower the best score,
// and the -1 is refused, so the caller stands at 100 between p1 with 500 and p2 with 50, which is
// rank 2.
TEST_F(LiveOpsRoutesTest, PermanentBoardKeepsBestScoresAndMarksTheCaller) {
  ts.server().ApplySeed(R"({"players":[{"userId":"p1","name":"Al|ex","avatar":"a1","countryCode":"VN","country":"Viet Nam"},
      {"userId":"p2","name":"Bo","countryCode":"US"}],
      "leaderboard":{"appId":"app-1","scores":{"p1":500,"p2":50}}})");
  Post("/api/user/set", R"({"name":"Me","avatar":"m","countryCode":"VN","country":"Viet Nam"})");
  EXPECT_EQ(Post("/api/leaderboard/update", R"({"score":100})"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/leaderboard/update", R"({"score":60})"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/leaderboard/update", R"({"score":-1})"), Reply(200, "0"));
  const json global = json::parse(Get("/api/leaderboard/global").second);
  EXPECT_EQ(global["username"], "Me");
  EXPECT_EQ(global["score"], 100);
  EXPECT_EQ(global["rank"], 2);
  // Rows are packed with "|" between fields, so the one in the name "Al|ex" is replaced by "/" to
  // keep the field count right. Values a player lacks leave empty fields, as with p2's country and
  // avatar. The last field is 0 on the caller's row and 1 on the others.
  EXPECT_EQ(global["leaderboard"], json::parse(R"(["VN|Viet Nam|p1|Al/ex|a1|500|1",
      "VN|Viet Nam|)" + userId + R"(|Me|m|100|0","US||p2|Bo||50|1"])"));
  const json country = json::parse(Get("/api/leaderboard/country").second);
  // Only p1 and the caller share the country VN; p2 is left out.
  EXPECT_EQ(country["leaderboard"].size(), 2u);
  EXPECT_EQ(country["rank"], 2);
}

TEST_F(LiveOpsRoutesTest, SeasonsListScoreAndClaimOnceAfterTheEnd) {
  // A negative endInSeconds puts the end in the past: s-done finished a minute ago and can be
  // claimed for another hour, while s-live still runs.
  ts.server().ApplySeed(R"({"seasons":[
      {"id":"s-live","scoreType":"stars","eventType":1,"endInSeconds":3600,"endClaimInSeconds":7200,
       "rewards":[{"topRange":"1|3","reward":"gold"}]},
      {"id":"s-done","endInSeconds":-60,"endClaimInSeconds":3600,"rewards":[{"topRange":"1|1","reward":"crown"},
       {"topRange":"2|10","reward":"silver"}],"scores":{"p1":900,")" + userId + R"(":10}}]})");
  const json active = json::parse(Get("/api/leaderboardseason/events").second);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]["id"], "s-live");
  EXPECT_EQ(active[0]["rewards"][0]["topRange"], "1|3");
  EXPECT_EQ(Post("/api/leaderboardseason/update", R"({"eventId":"s-live","score":30})"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/leaderboardseason/update", R"({"eventId":"s-done","score":30})"), Reply(200, "0"));
  EXPECT_EQ(json::parse(Get("/api/leaderboardseason/leaderboard?eventId=s-live").second)["rank"], 1);
  const json finished = json::parse(Get("/api/leaderboardseason/finishes").second);
  ASSERT_EQ(finished.size(), 1u);
  // The caller's 10 points come after p1's 900, so the rank is 2. That falls outside the range
  // "1|1" and inside "2|10", which gives silver.
  EXPECT_EQ(finished[0]["rank"], 2);
  EXPECT_EQ(finished[0]["reward"], "silver");
  EXPECT_EQ(finished[0]["topPlayerRawDatas"].size(), 2u);
  EXPECT_EQ(Get("/api/leaderboardseason/claim/s-live"), Reply(200, "0")) << "not finished";
  EXPECT_EQ(Get("/api/leaderboardseason/claim/s-done"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/leaderboardseason/claim/s-done"), Reply(200, "0")) << "claimed once";
}

// Ranking type 1 selects timeline events by rating and answers with an array; type 2 selects a
// progress event by trigger point and answers with a single object. A rating of 2.5 lies within 0
// to 10 for t1 but not within 20 to 30 for t2.
TEST_F(LiveOpsRoutesTest, RankingEventsByRatingAndTriggerWithPackedPlayers) {
  ts.server().ApplySeed(R"({"timelineEvents":[{"id":"t1","minRating":0,"maxRating":10,"endInSeconds":600,"milestones":"m"},
      {"id":"t2","minRating":20,"maxRating":30,"endInSeconds":600}],
      "progressEvents":[{"id":"p1","triggerPoint":"level_5","endInSeconds":600}]})");
  const json timeline = json::parse(Get("/api/sdk/ranking/events?rankingType=1&ratingPoint=2.5").second);
  ASSERT_EQ(timeline.size(), 1u);
  EXPECT_EQ(timeline[0]["id"], "t1");
  EXPECT_FALSE(timeline[0].contains("triggerPoint"));
  EXPECT_EQ(json::parse(Get("/api/sdk/ranking/events?rankingType=2&triggerPoint=level_5").second)["triggerPoint"],
            "level_5");
  EXPECT_EQ(Get("/api/sdk/ranking/events?rankingType=2&triggerPoint=level_9"), Reply(200, ""));
  EXPECT_EQ(Post("/api/sdk/ranking/updatescore?rankingType=1", R"({"eventId":"t1","score":5})"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/sdk/ranking/updatescore?rankingType=2", R"({"eventId":"t1","score":5})"), Reply(200, "0"))
      << "the kinds do not share events";
  // The score in the query counts as well: 5 was posted before, and the row shows 9. The fields
  // after the user id are empty because this user has set no name or avatar.
  const json board = json::parse(Post("/api/sdk/ranking/leaderboard/t1?score=9&rankingType=1", "").second);
  EXPECT_EQ(board, json::array({userId + "||" + "|9|1"}));
  EXPECT_EQ(Get("/api/sdk/ranking/events?rankingType=3").first, 400);
  // t1 is still running at this point, so there is nothing to claim.
  EXPECT_EQ(Get("/api/sdk/ranking/claim/t1?rankingType=1"), Reply(200, "0"));
}

TEST_F(LiveOpsRoutesTest, MailboxActionsAnswerOneZeroOrTwo) {
  ts.server().ApplySeed(R"({"mails":[
      {"id":"welcome","title":{"en":"Hi","vi":"Chao"},"body":"b","type":2,"reward":"coin:100"},
      {"id":"ask","title":"Name?","type":4},
      {"id":"lv10","triggerPoint":"level_10","title":"Well done","type":1}]})");
  // The mail with a triggerPoint is held back until its trigger is reported, so only two of the
  // three are counted.
  EXPECT_EQ(Get("/api/mail/count/all"), Reply(200, "2"));
  const json mails = json::parse(Get("/api/mail/all?lang=vi").second);
  ASSERT_EQ(mails.size(), 2u);
  std::string rewardId, inputId;
  // Ids are taken from the listing by mail type, so the test relies neither on the order of the
  // mails nor on the ids in the seed.
  for (const auto& m : mails) (m["type"] == 2 ? rewardId : inputId) = m["id"];
  for (const auto& m : mails) {
    if (m["type"] == 2) {
      EXPECT_EQ(m["title"], "Chao");
    }
  }
  EXPECT_EQ(Get("/api/mail/read/" + rewardId), Reply(200, "1"));
  EXPECT_EQ(Get("/api/mail/use/" + rewardId), Reply(200, "1"));
  // Using a mail again answers "2", which sets it apart from the "0" of an action that does not
  // apply.
  EXPECT_EQ(Get("/api/mail/use/" + rewardId), Reply(200, "2"));
  EXPECT_EQ(Get("/api/mail/processInput/" + rewardId + "?inputValue=x"), Reply(200, "0")) << "not an input mail";
  EXPECT_EQ(Get("/api/mail/processInput/" + inputId + "?inputValue=a%26b%20c"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/mail/activated/level_10"), Reply(200, "1"));
  // Reporting the trigger again still answers "1" but adds no second copy: the count below is 2 +
  // 1 = 3.
  EXPECT_EQ(Get("/api/mail/activated/level_10"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/mail/activated/nowhere"), Reply(200, "0"));
  EXPECT_EQ(Get("/api/mail/count/all"), Reply(200, "3")) << "a trigger delivers once";
  // The unknown id does not make the call fail; the known one is still deleted, taking the count
  // from 3 to 2.
  EXPECT_EQ(Post("/api/mail/delete", json::array({rewardId, "unknown"}).dump()), Reply(200, "1"));
  EXPECT_EQ(Get("/api/mail/count/all"), Reply(200, "2"));
  EXPECT_EQ(Post("/api/mail/delete", "[]"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/mail/delete", "{}").first, 400);
  for (const auto& m : ts.server().MailsOf(userId)) {
    if (m.id == inputId) {
      EXPECT_EQ(m.inputValue, "a&b c");
    }
  }
}

TEST_F(LiveOpsRoutesTest, CampaignsMediaSourcesAndReports) {
  ts.server().ApplySeed(R"({"media":[{"name":"icon.png","contentType":"image/png","text":"PNGDATA"}],
      "campaigns":[{"id":"c1","pknId":"com.x","priority":1,"ads":[
        {"type":1,"url":"/api/ads/media/icon.png","name":"icon.png","installLink":"https://store/x"},
        {"type":4,"url":"https://cdn.example/p.png","name":"p.png"}]}],
      "adSources":[{"type":6,"source":0}]})");
  const json all = json::parse(Get("/api/ads/request").second);
  EXPECT_EQ(all["id"], "c1");
  ASSERT_EQ(all["ads"].size(), 2u);
  // A media path that starts with a slash in the seed is sent out with the server's base URL in
  // front, so a client can load it directly.
  EXPECT_EQ(all["ads"][0]["url"], ts.server().BaseUrl() + "/api/ads/media/icon.png");
  const json four = json::parse(Get("/api/ads/load?type=4").second);
  ASSERT_EQ(four["ads"].size(), 1u);
  EXPECT_EQ(four["ads"][0]["name"], "p.png");
  EXPECT_EQ(Get("/api/ads/load?type=7"), Reply(200, ""));
  // Types 1 and 7 are not in the seed and show that the default differs by type; only type 6 is
  // configured.
  EXPECT_EQ(Get("/api/ads/getAdSource?type=1"), Reply(200, "0"));
  EXPECT_EQ(Get("/api/ads/getAdSource?type=7"), Reply(200, "1"));
  EXPECT_EQ(Get("/api/ads/getAdSource?type=6"), Reply(200, "0")) << "configured";
  // Media is fetched without a bearer token.
  auto media = ts.Client()->Get("/api/ads/media/icon.png");
  ASSERT_TRUE(media);
  EXPECT_EQ(media->body, "PNGDATA");
  EXPECT_EQ(ts.Client()->Get("/api/ads/media/none.png")->status, 404);
  EXPECT_EQ(Post("/api/ads/interact", R"({"campId":"c1","act":1,"type":1})"), Reply(200, "1"));
  EXPECT_EQ(Post("/api/ads/interact", R"({"campId":"zz","act":2,"type":1})"), Reply(200, "0"));
  EXPECT_EQ(Post("/api/ads/interact", R"({"campId":"c1","act":3,"type":1})").first, 400);
  // The unknown campaign and the invalid act were both refused, so just the first report is
  // recorded.
  ASSERT_EQ(ts.server().AdInteractions().size(), 1u);
  EXPECT_EQ(ts.server().AdInteractions()[0].userId, userId);
}

TEST_F(LiveOpsRoutesTest, FaultsAndRequestLogCoverTheNewRoutes) {
  ts.server().SetFaults(R"({"rules":[{"path":"/api/mail/*","status":503,"message":"busy","times":1}]})");
  EXPECT_EQ(Get("/api/mail/count/all").first, 503);
  EXPECT_EQ(Get("/api/mail/count/all"), Reply(200, "0"));
  const auto lines = ts.server().RequestLogLines();
  // A lower bound is used because the log may also hold the login from SetUp. The last line
  // belongs to the call just made, and its token must be masked.
  ASSERT_GE(lines.size(), 2u);
  const json last = json::parse(lines.back());
  EXPECT_EQ(last["path"], "/api/mail/count/all");
  EXPECT_EQ(last["headers"]["Authorization"], "Bearer ***");
}

TEST(SeedFileTest, LoadsSectionsAndMediaRelativeToTheFile) {
  // The process id keeps parallel runs out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("orq-seed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The explicit length of 6 keeps the zero byte and the "x" after it, which shows that media is
  // handled as bytes and not as a C string.
  std::ofstream(dir / "pic.bin", std::ios::binary) << std::string("\x89PNG\0x", 6);
  // The media file is named without a directory and is found next to the seed file.
  std::ofstream(dir / "seed.json") << R"({"media":[{"name":"pic.png","file":"pic.bin"}]})";
  ServerOptions options = TestServer::HttpOptions();
  options.seedFile = (dir / "seed.json").string();
  TestServer ts(options);
  auto res = ts.Client()->Get("/api/ads/media/pic.png");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, std::string("\x89PNG\0x", 6));
  std::ofstream(dir / "bad.json") << R"({"mails":[{"title":"no id"}]})";
  options.seedFile = (dir / "bad.json").string();
  // The constructor reads the seed and refuses a mail without an id. The braces matter: with
  // parentheses this statement would declare a new variable called options instead of building a
  // server from the existing one.
  EXPECT_THROW(OrqServer{options}, std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orq_server::test
