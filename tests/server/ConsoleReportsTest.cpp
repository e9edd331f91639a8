/*
 * Checks the figures the console reports from analytics events: activity, level progression,
 * economy and ads. Builder functions make events in the wire format, Send logs a device in and
 * posts them as a batch, and the tests compare the report endpoints with totals worked out by
 * hand. Later tests skip HTTP and work on the database directly, to check that summaries kept in
 * an older table layout are carried over when ConsoleSummary is constructed. The last test covers
 * the percentile, bucket and day arithmetic on its own.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>

#include "ConsoleClient.h"
#include "TestServer.h"
#include "server/console/ConsoleDay.h"
#include "server/console/ConsoleReports.h"
#include "server/console/ConsoleSummary.h"
#include "server/Ticks.h"
#include "server/db/Db.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

// 2026-12-01 and 2026-12-02, as the console counts days.
const int kDay1 = *ConsoleDay::Parse("2026-12-01");
const int kDay2 = kDay1 + 1;

// Turns a day count since 1970 and a time of day into ticks, as text because events carry their
// numbers as strings. Day 20788 (2026-12-01) at 10:04 is 20788 * 86400 + 36240 seconds, scaled to
// ticks and added to the Unix epoch's tick. The sum is 64-bit because the tick value is far beyond
// the range of int.
std::string At(int day, int hour, int minute, int second = 0) {
  const std::int64_t s = (static_cast<std::int64_t>(day) * 86'400 + hour * 3600 + minute * 60 + second);
  return std::to_string(Ticks::kUnixEpoch + s * Ticks::kPerSecond);
}

// Events carry the SDK's version; the console filters by the game's own, sent at login.
constexpr const char* kSdkVersion = "1.1.6.0";

// A "start" is sent with duration 0; the other statuses carry the length of the attempt in
// seconds.
json Level(const std::string& at, int level, const char* status, int duration) {
  return {{"eventName", "level_log"},
          {"parameters",
           {{"utcTime", at}, {"sdkVersion", kSdkVersion}, {"currentLevel", std::to_string(level)},
            {"levelStatus", status}, {"duration", std::to_string(duration)}, {"group", ""}, {"subGroup", ""},
            {"userType", "0"}}}};
}

json PlayTime(const std::string& at, int seconds) {
  return {{"eventName", "time_play_log"},
          {"parameters", {{"utcTime", at}, {"sdkVersion", kSdkVersion}, {"duration", std::to_string(seconds)}}}};
}

// Starts from the fields common to these events and merges params over them, so a key given in
// params would replace the common one.
json Event(const char* name, const std::string& at, json params) {
  json p = {{"utcTime", at}, {"sdkVersion", kSdkVersion}};
  p.update(params);
  return {{"eventName", name}, {"parameters", p}};
}

// Flow "1" is reported as earn and "2" as spend. The amount is passed as text so that a test can
// send one that is not a number.
json Resource(const std::string& at, const char* flow, const char* currency, const char* source, const char* amount) {
  return Event("resource_log", at, {{"targetLevel", "3"}, {"flowType", flow}, {"currency", currency},
                                    {"source", source}, {"sourceDetail", ""}, {"amount", amount}});
}

// Action "1" counts as a show, "2" as a click and "3" as a view in the placement report.
json AdAction(const std::string& at, const char* placement, const char* type, const char* action) {
  return Event("ads_log", at, {{"targetLevel", "3"}, {"adType", type}, {"adWhere", placement}, {"actionType", action}});
}

json Impression(const std::string& at, const char* network, const char* source, const char* type, const char* value) {
  return Event("ad_impression_log", at,
               {{"targetLevel", "3"}, {"adPlatform", network}, {"adSource", source}, {"adType", type}, {"value", value}});
}

// Logs `device` in as the game at `appVersion`, then sends one batch.
void Send(TestServer& ts, const std::string& device, const std::string& appVersion, const json& batch) {
  // The ASSERTs below end this function only. A failed send marks the test as failed, but the
  // calling test goes on with incomplete data.
  auto cli = ts.Client();
  const json identity = {{"appId", "app-1"}, {"deviceId", device}, {"version", appVersion},
                         {"os", 1},          {"pkName", "com.orq.test"}, {"sdkVersion", kSdkVersion}};
  auto login = cli->Post("/api/auth/login", identity.dump(), "application/json");
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 200) << login->body;
  const std::string token = json::parse(login->body)["accessToken"];
  auto res = cli->Post("/api/analytic/log/eventbatch", {{"Authorization", "Bearer " + token}}, batch.dump(),
                       "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
}

// Three devices over two days; the figures in the tests below are worked out by hand from it.
void SendFixture(TestServer& ts) {
  // Only dev-c runs version 2.0, so a version filter separates it from the other two devices.
  auto send = [&](const std::string& device, const json& batch) {
    Send(ts, device, device == "dev-c" ? "2.0" : "1.0", batch);
  };
  // Durations of 60 and 120 seconds belong to level attempts; the 300 seconds at the end are play
  // time, and the two are reported separately.
  send("dev-a", json::array({Level(At(kDay1, 10, 0), 1, "start", 0),
                             Level(At(kDay1, 10, 1), 1, "win", 60),
                             Level(At(kDay1, 10, 2), 2, "start", 0),
                             Level(At(kDay1, 10, 4), 2, "lose", 120),
                             PlayTime(At(kDay1, 10, 5), 300)}));
  // 55 minutes later: a second session, in a second batch.
  send("dev-a", json::array({Level(At(kDay1, 11, 0), 2, "start", 0),
                             Level(At(kDay1, 11, 3), 2, "quit", 180)}));
  send("dev-b", json::array({Level(At(kDay1, 12, 0), 1, "start", 0),
                             Level(At(kDay1, 12, 0, 30), 1, "win", 30)}));
  send("dev-b", json::array({Level(At(kDay2, 9, 0), 2, "start", 0),
                             Level(At(kDay2, 9, 1, 30), 2, "win", 90),
                             PlayTime(At(kDay2, 9, 2), 200)}));
  // The last event has an unknown status. It counts towards the day's 8 events but adds no start,
  // win, loss or quit, and its 5 seconds stay out of the percentiles.
  send("dev-c", json::array({Level(At(kDay2, 10, 0), 1, "start", 0),
                             Level(At(kDay2, 10, 0, 45), 1, "lose", 45),
                             Level(At(kDay2, 10, 1), 1, "start", 0),
                             Level(At(kDay2, 10, 2), 1, "win", 60),
                             Level(At(kDay2, 10, 3), 1, "bogus", 5)}));
}

class ConsoleReportsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and each needs the one before it: server, client, then
  // sign-in. Reordering the fields below would break this. The fixture data is sent anew for each
  // test.
  ConsoleReportsTest() : ts_(ConsoleClient::Options()), cli_(ts_.Client()), console_(*cli_) { SendFixture(ts_); }

  TestServer ts_;
  std::unique_ptr<httplib::Client> cli_;
  ConsoleClient console_;
};

// On the first day dev-a has two sessions, split by the gap from 10:05 to 11:00, and dev-b has
// one, which makes 3. Events are 5 + 2 + 2 = 9. On the second day dev-b returns and dev-c appears,
// so 2 devices are active but only 1 is new.
TEST_F(ConsoleReportsTest, OverviewCountsDevicesSessionsAndPlayTimePerDay) {
  const struct {
    std::string query;
    json days;  // day, active, new, sessions, play seconds, events
  } cases[] = {
      {"", json::array({json::array({"2026-12-01", 2, 2, 3, 300, 9}), json::array({"2026-12-02", 2, 1, 2, 200, 8})})},
      {"?version=2.0", json::array({json::array({"2026-12-02", 1, 1, 1, 0, 5})})},
      {"?from=2026-12-02&to=2026-12-31", json::array({json::array({"2026-12-02", 2, 1, 2, 200, 8})})},
      {"?app=app-1&to=2026-12-01", json::array({json::array({"2026-12-01", 2, 2, 3, 300, 9})})},
      {"?app=other", json::array()},
  };
  // Days without matching events are left out, not reported as zeros: version 2.0 gives one row
  // and an unknown app gives none.
  for (const auto& c : cases) {
    const json reply = console_.GetJson("/console/api/overview" + c.query);
    json got = json::array();
    for (const auto& d : reply["days"]) {
      got.push_back({d["day"], d["activeDevices"], d["newDevices"], d["sessions"], d["playSeconds"], d["events"]});
    }
    EXPECT_EQ(got, c.days) << c.query;
  }
}

// Level 1 has attempts of 30, 45, 60 and 60 seconds. The median is the 2nd value, 45, and p90 the
// 4th, 60. Level 2 has 90, 120 and 180, giving 120 and 180. All three devices reached level 1 and
// dev-c went no further, so 1 stopped there and 2 stopped at level 2.
TEST_F(ConsoleReportsTest, ProgressionCountsOutcomesPercentilesAndWherePlayersStop) {
  const struct {
    std::string query;
    // level, starts, wins, losses, quits, median, p90, reached, stopped here
    json levels;
    double winRateOfFirst;
    int stopLevel;
  } cases[] = {
      {"", json::array({json::array({1, 4, 3, 1, 0, 45, 60, 3, 1}), json::array({2, 3, 1, 1, 1, 120, 180, 2, 2})}),
       0.75, 2},
      {"?from=2026-12-02&to=2026-12-02",
       json::array({json::array({1, 2, 1, 1, 0, 45, 60, 2, 1}), json::array({2, 1, 1, 0, 0, 90, 90, 1, 1})}), 0.5,
       1},
      {"?version=1.0",
       json::array({json::array({1, 2, 2, 0, 0, 30, 60, 3, 1}), json::array({2, 3, 1, 1, 1, 120, 180, 2, 2})}), 1.0,
       2},
  };
  // With only the second day, dev-b counts as having reached level 1 although it played just level
  // 2 that day. One device stops at each level, and the tie goes to the lower one. With version
  // 1.0 the starts on level 1 drop to 2, but reached stays 3 because those counts still include
  // dev-c.
  for (const auto& c : cases) {
    const json reply = console_.GetJson("/console/api/progression" + c.query);
    json got = json::array();
    for (const auto& l : reply["levels"]) {
      got.push_back({l["level"], l["starts"], l["wins"], l["losses"], l["quits"], l["medianSeconds"],
                     l["p90Seconds"], l["reached"], l["stoppedHere"]});
    }
    EXPECT_EQ(got, c.levels) << c.query;
    EXPECT_DOUBLE_EQ(reply["levels"][0]["winRate"].get<double>(), c.winRateOfFirst) << c.query;
    EXPECT_EQ(reply["stopLevel"], c.stopLevel) << c.query;
  }
}

TEST_F(ConsoleReportsTest, ReportsNeedASignInAndRefuseBadDates) {
  // The bare client sends no cookie, so it is refused even though the console session is signed in
  // on the same connection object.
  EXPECT_EQ(cli_->Get("/console/api/overview")->status, 401);
  // The date has the right form but names a day that does not exist, so checking the pattern alone
  // would not refuse it.
  EXPECT_EQ(console_.Get("/console/api/progression?from=2026-02-30")->status, 400);
  EXPECT_EQ(console_.Get("/console/api/overview?to=yesterday")->status, 400);
  // The choices list the versions sent at login, not the SDK version carried inside the events.
  EXPECT_EQ(console_.GetJson("/console/api/choices"),
            json::parse(R"([{"app":"app-1","version":"1.0"},{"app":"app-1","version":"2.0"}])"));
}

TEST(ConsoleEconomyAdsTest, SumsCoinFlowsBySourceAndAdsByPlacementAndNetwork) {
  TestServer ts(ConsoleClient::Options());
  // The amount "x" cannot be read, so that event is skipped: level_win totals 50 + 40 = 90 over 2
  // events, not 3.
  Send(ts, "dev-a", "1.0", json::array({Resource(At(kDay1, 8, 0), "1", "coin", "level_win", "50"),
                                 Resource(At(kDay1, 8, 1), "1", "coin", "daily", "20"),
                                 Resource(At(kDay1, 8, 2), "2", "coin", "booster", "30"),
                                 Resource(At(kDay1, 8, 3), "1", "coin", "level_win", "x"),
                                 Resource(At(kDay2, 8, 0), "1", "coin", "level_win", "40"),
                                 AdAction(At(kDay1, 8, 4), "level_end", "1", "1"),
                                 AdAction(At(kDay1, 8, 5), "level_end", "1", "1"),
                                 AdAction(At(kDay1, 8, 6), "level_end", "1", "2"),
                                 Impression(At(kDay1, 8, 7), "Applovin", "admob", "interstitial", "0.012"),
                                 Impression(At(kDay1, 8, 8), "Applovin", "admob", "interstitial", "0.008")}));
  Send(ts, "dev-b", "1.1", json::array({Resource(At(kDay1, 9, 0), "2", "coin", "booster", "10"),
                                 Resource(At(kDay1, 9, 1), "1", "gem", "shop", "5"),
                                 AdAction(At(kDay2, 9, 2), "shop", "2", "1"),
                                 AdAction(At(kDay2, 9, 3), "shop", "2", "3"),
                                 Impression(At(kDay2, 9, 4), "Ironsource", "unity", "videoReward", "0.05")}));
  auto cli = ts.Client();
  ConsoleClient console(*cli);

  const json economy = console.GetJson("/console/api/economy");
  // Coin earned on the first day is 50 + 20 = 70. Coin spent is 30 from dev-a and 10 from dev-b,
  // so the row sums across devices and versions.
  EXPECT_EQ(economy["perDay"], json::parse(R"([
    {"day":"2026-12-01","currency":"coin","flow":"earn","amount":70},
    {"day":"2026-12-01","currency":"coin","flow":"spend","amount":40},
    {"day":"2026-12-01","currency":"gem","flow":"earn","amount":5},
    {"day":"2026-12-02","currency":"coin","flow":"earn","amount":40}])"));
  // Sources are summed over both days and come with the largest amount first.
  EXPECT_EQ(economy["sources"], json::parse(R"([
    {"currency":"coin","flow":"earn","source":"level_win","amount":90,"events":2},
    {"currency":"coin","flow":"spend","source":"booster","amount":40,"events":2},
    {"currency":"coin","flow":"earn","source":"daily","amount":20,"events":1},
    {"currency":"gem","flow":"earn","source":"shop","amount":5,"events":1}])"));
  EXPECT_EQ(console.GetJson("/console/api/economy?from=2026-12-02")["sources"].size(), 1u);
  // Only dev-b runs 1.1, so booster shrinks from 40 to its 10.
  EXPECT_EQ(console.GetJson("/console/api/economy?version=1.1")["sources"], json::parse(R"([
    {"currency":"coin","flow":"spend","source":"booster","amount":10,"events":1},
    {"currency":"gem","flow":"earn","source":"shop","amount":5,"events":1}])"));

  json ads = console.GetJson("/console/api/ads");
  // Revenue in thousandths, so the sums compare exactly.
  auto milli = [](json& rows) {
    // Rounding removes the floating-point error of the sum: 0.012 + 0.008 becomes exactly 20. It
    // changes the rows in place, which is why the reply above is not const.
    for (auto& r : rows) r["revenue"] = std::llround(r["revenue"].get<double>() * 1000);
  };
  milli(ads["perDay"]);
  milli(ads["networks"]);
  EXPECT_EQ(ads["perDay"], json::parse(R"([
    {"day":"2026-12-01","impressions":2,"revenue":20,"shows":2,"clicks":1},
    {"day":"2026-12-02","impressions":1,"revenue":50,"shows":1,"clicks":0}])"));
  EXPECT_EQ(ads["placements"], json::parse(R"([
    {"placement":"level_end","adType":"1","shows":2,"clicks":1,"views":0},
    {"placement":"shop","adType":"2","shows":1,"clicks":0,"views":1}])"));
  // The network with more revenue comes first, although it had fewer impressions.
  EXPECT_EQ(ads["networks"], json::parse(R"([
    {"network":"Ironsource","adSource":"unity","adType":"videoReward","impressions":1,"revenue":50},
    {"network":"Applovin","adSource":"admob","adType":"interstitial","impressions":2,"revenue":20}])"));
}

// Imitates a database from before console_reach_days existed: the tables are created, that one is
// dropped, and device rows are inserted directly. Constructing ConsoleSummary again must rebuild
// the counts from each device's max_level.
TEST(ConsoleSummaryTest, WherePlayersStopIsCountedForDevicesKeptFromBeforeItsTable) {
  Db db(TestServer::DbTarget());
  { ConsoleSummary first(db); }
  {
    auto sql = db.Connect();
    sql.Exec("DROP TABLE console_reach_days");
    sql.Exec("INSERT INTO console_devices (app_id, device_id, user_id, first_day, last_day, last_ticks, max_level) VALUES"
             " ('app-1', 'a', 'u', 1, 5, 0, 3), ('app-1', 'b', 'u', 1, 5, 0, 3), ('app-1', 'c', 'u', 1, 6, 0, 7)");
  }
  ConsoleSummary reopened(db);
  const json progression = ConsoleReports(db).Progression({});
  json stopped = json::array();
  for (const auto& l : progression["levels"]) stopped.push_back({l["level"], l["stoppedHere"], l["reached"]});
  // Two devices stopped at level 3 and one at level 7. The latter also passed level 3, so level 3
  // was reached by 3 and level 7 by 1.
  EXPECT_EQ(stopped, json::parse("[[3, 2, 3], [7, 1, 1]]"));
  EXPECT_EQ(progression["stopLevel"], 3);
}

// Recreates the older table with one row per duration bucket, then constructs ConsoleSummary twice
// over the same data, as two server starts would.
TEST(ConsoleSummaryTest, DurationsKeptOneRowPerBucketAreCarriedOverOnce) {
  Db db(TestServer::DbTarget());
  { ConsoleSummary first(db); }
  {
    auto sql = db.Connect();
    sql.Exec("CREATE TABLE console_level_durations (day BIGINT NOT NULL, app_id TEXT NOT NULL,"
             " version TEXT NOT NULL, level BIGINT NOT NULL, bucket BIGINT NOT NULL, attempts BIGINT NOT NULL)");
    sql.Exec("INSERT INTO console_level_days (day, app_id, version, level, starts, wins, losses, quits) VALUES"
             " (1, 'app-1', '1.0', 4, 10, 10, 0, 0)");
    sql.Exec("INSERT INTO console_level_durations VALUES (1, 'app-1', '1.0', 4, 30, 6), (1, 'app-1', '1.0', 4, 95, 3),"
             " (1, 'app-1', '1.0', 4, 600, 1)");
  }
  auto percentiles = [&] {
    const json level = ConsoleReports(db).Progression({})["levels"][0];
    return std::pair{level["medianSeconds"].get<int>(), level["p90Seconds"].get<int>()};
  };
  { ConsoleSummary reopened(db); }
  // The 10 attempts are 30 seconds six times, 95 three times and 600 once. The 5th in order is 30
  // and the 9th is 95.
  EXPECT_EQ(percentiles(), std::pair(30, 95));
  { ConsoleSummary again(db); }
  EXPECT_EQ(percentiles(), std::pair(30, 95)) << "carried over once, not added again";
}

// A percentile takes pairs of value and count and returns the value at rank p * total, rounded up.
// Of 10 attempts, p90 is the 9th: with nine 1s it is 1, with eight it is 100. An empty histogram
// gives 0.
TEST(ConsoleReportsMathTest, PercentilesAndBuckets) {
  using H = std::vector<std::pair<int, std::int64_t>>;
  EXPECT_EQ(ConsoleReports::Percentile({}, 0.5), 0);
  EXPECT_EQ(ConsoleReports::Percentile(H{{7, 1}}, 0.9), 7);
  EXPECT_EQ(ConsoleReports::Percentile(H{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 0.5), 2);
  EXPECT_EQ(ConsoleReports::Percentile(H{{1, 9}, {100, 1}}, 0.9), 1);
  EXPECT_EQ(ConsoleReports::Percentile(H{{1, 8}, {100, 2}}, 0.9), 100);
  // Short durations round to the nearest second, so 12.6 becomes 13. From a minute on they go down
  // to a step that widens with length: 63 gives 60, 299 gives 295 and 3661 gives 3600. Negative
  // input gives 0, and huge input is capped so that it fits an int.
  const std::pair<double, int> buckets[] = {{-3, 0},     {0.4, 0},     {12.6, 13},   {60, 60},
                                            {63, 60},     {299, 295},   {605, 600},   {1234, 1200},
                                            {3600, 3600}, {3661, 3600}, {7300, 7200}, {1e300, 999'999'900}};
  for (auto [seconds, bucket] : buckets) EXPECT_EQ(ConsoleSummary::DurationBucket(seconds), bucket) << seconds;
  ConsoleSummary::Histogram h{{30, 2}, {5, 1}};
  EXPECT_EQ(ConsoleSummary::HistogramText(h), "5:1 30:2");
  // Merging adds to the counts already there, so bucket 30 goes from 2 to 5. Entries that do not
  // parse as two numbers are skipped without losing the valid ones around them.
  ConsoleSummary::AddHistogramText("30:3 bad 7:x 600:1 :4", h);
  EXPECT_EQ(ConsoleSummary::HistogramText(h), "5:1 30:5 600:1");
  EXPECT_EQ(ConsoleDay::ToText(kDay1), "2026-12-01");
  // The last second of a day still belongs to that day.
  EXPECT_EQ(ConsoleDay::FromTicks(std::stoll(At(kDay2, 23, 59, 59))), kDay2);
  EXPECT_EQ(ConsoleDay::Parse("1970-01-01"), 0);
  EXPECT_EQ(ConsoleDay::Parse("2024-02-29"), ConsoleDay::Parse("2024-02-28").value() + 1);
  EXPECT_FALSE(ConsoleDay::Parse("2023-02-29"));
}

}  // namespace
}  // namespace orq_server::test
