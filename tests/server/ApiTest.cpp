/*
 * Tests the public HTTP routes of the server: config, server time, login and event batches. Each
 * test starts a server, usually with default options, sends raw JSON through an HTTP client and
 * checks the status, the reply body and, for batches, what StoredEvents returns. Login comes first
 * wherever events are sent, because its accessToken must go along as a bearer header and ties the
 * stored events to a user and device. Refused requests are checked for their side effects as well:
 * a batch is stored whole or not at all.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <set>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;
using namespace std::chrono;

// Ticks computed here from the calendar, independently of the server's constant.
std::int64_t TicksNow() {
  using Tick = duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // The span from year 1 to 1970 is 719162 days. At 864000000000 ticks a day that makes
  // 621355968000000000, the tick count of the Unix epoch.
  const auto unixFromYearOne = sys_days{year{1970} / January / 1} - sys_days{year{1} / January / 1};
  // system_clock counts from the Unix epoch, so the two spans add up to ticks since year 1.
  return (duration_cast<Tick>(unixFromYearOne) + duration_cast<Tick>(system_clock::now().time_since_epoch())).count();
}

// One tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

TEST(ConfigTest, AnswersTheConfiguredEnvironmentAndData) {
  ServerOptions options = TestServer::HttpOptions();
  options.settings.environment = 1;
  options.settings.configData = R"({"feature":true})";
  TestServer ts(options);
  auto res = ts.Client()->Get("/api/config?appId=app-1&deviceId=dev&platform=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto body = json::parse(res->body);
  // The data field holds the configured JSON as a string, not as a nested object, so a client has
  // to parse it a second time.
  EXPECT_EQ(body, (json{{"environment", 1}, {"data", R"({"feature":true})"}}));
}

TEST(ConfigTest, DefaultsToProductionWithEmptyData) {
  TestServer ts;
  auto res = ts.Client()->Get("/api/config?appId=app-1&deviceId=dev&platform=1");
  ASSERT_TRUE(res);
  // With nothing configured, data is still present as an empty string rather than null or left
  // out.
  EXPECT_EQ(json::parse(res->body), (json{{"environment", 0}, {"data", ""}}));
}

TEST(ServerTimeTest, IsDecimalTicksCloseToNow) {
  TestServer ts;
  auto res = ts.Client()->Get("/api/time/utctime");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  std::size_t used = 0;
  // stoll stops at the first character that is not a digit and reports how many it used. For "123
  // " that is 3 of 4, so the comparison with the body size rejects trailing text.
  const std::int64_t ticks = std::stoll(res->body, &used);
  EXPECT_EQ(used, res->body.size());
  // Present tick counts are too large for a double to hold exactly and are rounded to multiples of
  // 128, which is about 13 microseconds and nothing against the five seconds allowed.
  EXPECT_NEAR(static_cast<double>(ticks), static_cast<double>(TicksNow()), 5.0 * kTicksPerSecond);
}

TEST(LoginTest, IssuesDistinctTokensAndTicksCloseToNow) {
  TestServer ts;
  // The same device logs in twice on purpose: its two replies must share the user but not the
  // token.
  const json first = ts.Login("device-1");
  const json second = ts.Login("device-1");
  const json other = ts.Login("device-2");

  std::set<std::string> tokens;
  for (const json* reply : {&first, &second, &other}) {
    const std::string token = (*reply)["accessToken"];
    EXPECT_EQ(token.size(), 64u);
    // The token is sent after "Bearer ", so a space inside it would make the header ambiguous to
    // split.
    EXPECT_EQ(token.find(' '), std::string::npos);
    tokens.insert(token);
    EXPECT_NEAR(static_cast<double>((*reply)["utcTime"].get<std::int64_t>()), static_cast<double>(TicksNow()),
                5.0 * kTicksPerSecond);
  }
  // A set drops duplicates, so three entries mean that even the repeated login of device-1 got a
  // new token.
  EXPECT_EQ(tokens.size(), 3u);
  // The user belongs to the device: the same across logins, another for another device.
  EXPECT_EQ(first["userId"], second["userId"]);
  EXPECT_NE(first["userId"], other["userId"]);
  // An earlier token of the device stays usable (requests may still be in flight with it).
  auto res = ts.Client()->Post("/api/analytic/log/eventbatch", Bearer(first["accessToken"]), "[]",
                               "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(LoginTest, SendsTheConfiguredTunables) {
  ServerOptions options = TestServer::HttpOptions();
  // The three values differ from one another, so a mix-up between the fields would show.
  options.settings.logBatchSize = 25;
  options.settings.delayTimeSendScore = 7;
  options.settings.delaySendTimePlay = 60;
  TestServer ts(options);
  const json reply = ts.Login();
  EXPECT_EQ(reply["logBatchSize"], 25);
  EXPECT_EQ(reply["delayTimeSendScore"], 7);
  EXPECT_EQ(reply["delaySendTimePlay"], 60);
  const std::vector<std::string> expectedKeys = {"accessToken",  "utcTime",            "userId",
                                                 "logBatchSize", "delayTimeSendScore", "delaySendTimePlay"};
  std::vector<std::string> keys;
  for (const auto& item : reply.items()) keys.push_back(item.key());
  // Comparing sets ignores the order of the keys but fails on a missing key and on an extra one,
  // so a new login field has to be added to the list here.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
            std::set<std::string>(expectedKeys.begin(), expectedKeys.end()));
}

TEST(LoginTest, SdkPathLogsInToo) {
  TestServer ts;
  // The empty pkName and sdkVersion are accepted; unlike appId, deviceId and version they may be
  // blank.
  auto res = ts.Client()->Post("/api/auth/sdk/login",
                               R"({"appId":"a","deviceId":"d","version":"1","os":1,"pkName":"","sdkVersion":""})",
                               "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(json::parse(res->body)["accessToken"].get<std::string>().empty());
}

TEST(LoginTest, RefusesInvalidIdentities) {
  struct Case {
    const char* name;
    const char* body;
  };
  // Each body breaks one rule. Types are strict: a number is no deviceId, and "1" in quotes is no
  // os, although os may be left out altogether, as other logins here do.
  const Case cases[] = {
      {"not JSON", "appId=a"},
      {"array", R"([{"appId":"a","deviceId":"d","version":"1"}])"},
      {"no appId", R"({"deviceId":"d","version":"1"})"},
      {"blank appId", R"({"appId":"  ","deviceId":"d","version":"1"})"},
      {"empty deviceId", R"({"appId":"a","deviceId":"","version":"1"})"},
      {"no version", R"({"appId":"a","deviceId":"d"})"},
      {"deviceId not text", R"({"appId":"a","deviceId":7,"version":"1"})"},
      {"os not a number", R"({"appId":"a","deviceId":"d","version":"1","os":"1"})"},
  };
  TestServer ts;
  auto cli = ts.Client();
  for (const auto& c : cases) {
    auto res = cli->Post("/api/auth/login", c.body, "application/json");
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, 400) << c.name;
    // The error body repeats the HTTP status and carries a message; clients may read either.
    const auto err = json::parse(res->body);
    EXPECT_EQ(err["StatusCode"], 400) << c.name;
    EXPECT_FALSE(err["Message"].get<std::string>().empty()) << c.name;
  }
}

TEST(LoginTest, RefusesAnUnknownAppIdWhenAppIdsAreConfigured) {
  ServerOptions options = TestServer::HttpOptions();
  options.settings.appIds = {"app-1"};
  TestServer ts(options);
  auto cli = ts.Client();
  // The body is well formed and only the app is unknown, which is why the answer is 403 and not
  // the 400 of an invalid identity.
  auto res = cli->Post("/api/auth/login", R"({"appId":"app-2","deviceId":"d","version":"1"})",
                       "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  // Blanks around the appId are trimmed before it is compared with the configured list, so " app-1
  // " matches "app-1".
  res = cli->Post("/api/auth/login", R"({"appId":" app-1 ","deviceId":"d","version":"1"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// Gives each test a fresh server and a client for it. The order of the members matters: cli is
// made from ts, so ts must be declared first, and it is then destroyed last.
class EventBatchTest : public ::testing::Test {
 protected:
  TestServer ts;
  std::unique_ptr<httplib::Client> cli = ts.Client();
};

TEST_F(EventBatchTest, RefusesMissingUnknownOrMalformedTokens) {
  const std::string token = ts.LoginToken();
  // The last two cases use a token that is valid, so they fail on the missing or wrong scheme
  // alone. The unknown token has the length of a real one.
  const std::vector<std::pair<const char*, httplib::Headers>> cases = {
      {"no header", {}},
      {"unknown token", Bearer(std::string(64, 'a'))},
      {"empty bearer", {{"Authorization", "Bearer "}}},
      {"other scheme", {{"Authorization", "Basic " + token}}},
      {"token without scheme", {{"Authorization", token}}},
  };
  // Both spellings of the batch route must make the same check, which gives ten refused calls in
  // all.
  for (const char* path : {"/api/analytic/log/eventbatch", "/api/analytic/log/event/batch"}) {
    for (const auto& [name, headers] : cases) {
      auto res = cli->Post(path, headers, R"([{"eventName":"x","parameters":{}}])", "application/json");
      ASSERT_TRUE(res) << name;
      EXPECT_EQ(res->status, 401) << path << ' ' << name;
      EXPECT_EQ(json::parse(res->body)["StatusCode"], 401) << name;
    }
  }
  // The bodies were valid batches, so an event stored before the token check would show up here.
  EXPECT_TRUE(ts.server().StoredEvents().empty());
}

TEST_F(EventBatchTest, StoresEventsAndParametersInReceivedOrder) {
  const json login = ts.Login("device-7");
  // Parameter names deliberately out of alphabetical order.
  const std::string body = R"([
    {"eventName":"level_log","parameters":{"utcTime":"639000000000000000","sdkVersion":"1.1.6.0",
      "currentLevel":"5","levelStatus":"win","duration":"42","group":"","subGroup":"","userType":"0"}},
    {"eventName":"ads_log","parameters":{"utcTime":"1","sdkVersion":"1.1.6.0","targetLevel":"3","adType":"2",
      "adWhere":"skip_lv","group":"","subGroup":"","userType":"0","actionType":"3"}},
    {"eventName":"no_params"}
  ])";
  // The route answers a stored batch with the bare text 1, not with a JSON object.
  auto res = cli->Post("/api/analytic/log/eventbatch", Bearer(login["accessToken"]), body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "1");

  const auto stored = ts.server().StoredEvents();
  ASSERT_EQ(stored.size(), 3u);
  using Params = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(stored[0].event.eventName, "level_log");
  // Params is a vector of pairs, so this compares the order as well as the values. Sorted by name,
  // currentLevel would come first instead of utcTime. Empty values such as group are kept.
  EXPECT_EQ(stored[0].event.parameters,
            (Params{{"utcTime", "639000000000000000"}, {"sdkVersion", "1.1.6.0"}, {"currentLevel", "5"},
                    {"levelStatus", "win"}, {"duration", "42"}, {"group", ""}, {"subGroup", ""},
                    {"userType", "0"}}));
  EXPECT_EQ(stored[1].event.eventName, "ads_log");
  EXPECT_EQ(stored[1].event.parameters.front().first, "utcTime");
  EXPECT_EQ(stored[1].event.parameters.back(), (std::pair<std::string, std::string>{"actionType", "3"}));
  EXPECT_EQ(stored[2].event.eventName, "no_params");
  // The third event had no parameters field at all; that is allowed and gives an empty list.
  EXPECT_TRUE(stored[2].event.parameters.empty());
  // position counts from 0 within the batch, while batchId, user and device are the same for its
  // three events. The user and device come from the login, as the batch body names neither.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stored[i].position, i);
    EXPECT_EQ(stored[i].batchId, stored[0].batchId);
    EXPECT_EQ(stored[i].userId, login["userId"]);
    EXPECT_EQ(stored[i].deviceId, "device-7");
  }
}

TEST_F(EventBatchTest, LongBatchKeepsEveryEventWithItsOwnParameters) {
  // Long enough that the events and their parameters are stored in several groups.
  json batch = json::array();
  for (int i = 0; i < 37; ++i) {
    json params = json::object();
    // Event i gets i % 4 parameters, and each value names its event and place. Event 7 has k0=7.0,
    // k1=7.1 and k2=7.2, while event 8 has none, so a parameter attached to a neighbour is
    // noticed.
    for (int p = 0; p < i % 4; ++p) params["k" + std::to_string(p)] = std::to_string(i) + "." + std::to_string(p);
    batch.push_back({{"eventName", "e" + std::to_string(i)}, {"parameters", params}});
  }
  auto res = cli->Post("/api/analytic/log/eventbatch", Bearer(ts.LoginToken()), batch.dump(), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "1");
  const auto stored = ts.server().StoredEvents();
  // Stops the test on a short result, since the loop below indexes all 37 entries.
  ASSERT_EQ(stored.size(), 37u);
  for (int i = 0; i < 37; ++i) {
    const auto& e = stored[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.position, i);
    EXPECT_EQ(e.event.eventName, "e" + std::to_string(i));
    // Also fatal, because the inner loop reads the parameters by index.
    ASSERT_EQ(e.event.parameters.size(), static_cast<std::size_t>(i % 4)) << i;
    for (int p = 0; p < i % 4; ++p) {
      EXPECT_EQ(e.event.parameters[static_cast<std::size_t>(p)],
                (std::pair<std::string, std::string>{"k" + std::to_string(p), std::to_string(i) + "." + std::to_string(p)}));
    }
  }
}

TEST_F(EventBatchTest, KeepsBatchesApartAndInArrivalOrder) {
  const std::string a = ts.LoginToken("device-a");
  const std::string b = ts.LoginToken("device-b");
  ASSERT_EQ(cli->Post("/api/analytic/log/eventbatch", Bearer(a), R"([{"eventName":"first"}])",
                      "application/json")->status, 200);
  // The second batch goes through the other spelling of the route and still lands in the same
  // store, after the first.
  ASSERT_EQ(cli->Post("/api/analytic/log/event/batch", Bearer(b), R"([{"eventName":"second"}])",
                      "application/json")->status, 200);
  const auto stored = ts.server().StoredEvents();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].event.eventName, "first");
  EXPECT_EQ(stored[0].deviceId, "device-a");
  EXPECT_EQ(stored[1].event.eventName, "second");
  EXPECT_EQ(stored[1].deviceId, "device-b");
  // Batch ids grow in order of arrival, across devices.
  EXPECT_LT(stored[0].batchId, stored[1].batchId);
}

TEST_F(EventBatchTest, RefusesMalformedBatchesWhole) {
  const std::string token = ts.LoginToken();
  // Two of the cases begin with a valid event named "ok". It must not be stored either, so the
  // whole batch has to be checked before anything is written.
  const std::pair<const char*, const char*> cases[] = {
      {"not JSON", "[{"},
      {"object instead of array", R"({"eventName":"x"})"},
      {"element not an object", R"([{"eventName":"ok"}, "x"])"},
      {"missing name", R"([{"eventName":"ok"}, {"parameters":{}}])"},
      {"empty name", R"([{"eventName":""}])"},
      {"parameters not an object", R"([{"eventName":"x","parameters":["a","b"]}])"},
      {"nested parameter value", R"([{"eventName":"x","parameters":{"a":{"b":"c"}}}])"},
  };
  for (const auto& [name, body] : cases) {
    auto res = cli->Post("/api/analytic/log/eventbatch", Bearer(token), body, "application/json");
    ASSERT_TRUE(res) << name;
    EXPECT_EQ(res->status, 400) << name;
  }
  EXPECT_TRUE(ts.server().StoredEvents().empty());
}

// An empty array is a valid batch, unlike the malformed ones above, so a client with nothing to
// send gets a 200 and not an error.
TEST_F(EventBatchTest, EmptyBatchIsAcceptedAndStoresNothing) {
  auto res = cli->Post("/api/analytic/log/eventbatch", Bearer(ts.LoginToken()), "[]", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(ts.server().StoredEvents().empty());
}

TEST(EventBatchLimitTest, RefusesTooManyEventsInOneBatch) {
  ServerOptions options = TestServer::HttpOptions();
  options.settings.maxEventsPerBatch = 2;
  TestServer ts(options);
  const std::string token = ts.LoginToken();
  // Three events against a limit of two: the batch is refused with 413 rather than cut down to its
  // first two events.
  auto res = ts.Client()->Post("/api/analytic/log/eventbatch", Bearer(token),
                               R"([{"eventName":"a"},{"eventName":"b"},{"eventName":"c"}])", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_TRUE(ts.server().StoredEvents().empty());
}

TEST(UnknownRouteTest, AnswersNotFoundWithAnErrorBody) {
  TestServer ts;
  auto res = ts.Client()->Get("/api/nothing/here");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  // Unknown routes use the same error object as the API's own refusals, so a client can parse it
  // in one way.
  EXPECT_EQ(json::parse(res->body)["StatusCode"], 404);
}

}  // namespace
}  // namespace orq_server::test
