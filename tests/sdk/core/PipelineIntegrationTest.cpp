/*
 * Drives the SDK core against a local test server and checks configuration, login, status handling
 * and event batches end to end. A test starts the server, may install fault rules, creates a core
 * and then pumps frames until a callback, a request count or a batch body shows the outcome.
 * Server settings go in before the core logs in, since login brings the tunables that size the
 * batches. Tests that expect nothing to happen pump for a fixed time instead, as there is no event
 * to wait for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/system/WallClock.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQTime.h"

namespace orq::test {

namespace {

// SetFaults takes a JSON array as text, so a single rule is wrapped in an array before it is
// dumped.
std::string Rule(const nlohmann::json& rule) { return nlohmann::json::array({rule}).dump(); }

RequestInfo TimeRequest() {
  return RequestInfo(DomainHelper::FormatUrl(DomainHelper::domainORQ, "/api/time/utctime"), "GET");
}

// Levels run upwards from firstLevel, so a test can tell from a batch body which events survived
// and in what order: LogEvents(9, 11) logs levels 11 to 19.
void LogEvents(int n, int firstLevel = 1) {
  for (int i = 0; i < n; ++i) ORQAnalytics::LevelLog(firstLevel + i, LevelTrackingStatus::start, 0, "", "0", "");
}

// The currentLevel values of a batch body, in wire order.
std::vector<std::string> Levels(const std::string& body) {
  std::vector<std::string> out;
  for (const auto& e : nlohmann::ordered_json::parse(body)) out.push_back(e["parameters"]["currentLevel"]);
  return out;
}

}  // namespace

class PipelineIntegrationTest : public SdkTestEnvironment {
 protected:
  // Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A failed login
  // therefore marks the test as failed but still returns the core to the caller.
  ORQCore* LoggedInCore(const std::string& serverSettings = "{}") {
    StartServer(serverSettings);
    ORQCore* core = CreateCore();
    EXPECT_TRUE(LoginAndWait(core));
    return core;
  }
};

// ---------------------------------------------------------------- configuration

struct ConfigCase {
  const char* name;
  const char* fault;  // "" for none
  int expectedEnvironment;
  std::string expectedData;
};

class ConfigFetchTest : public PipelineIntegrationTest, public ::testing::WithParamInterface<ConfigCase> {};

// A successful fetch hands over the served record. A time-out or a server error must still call
// back once with a value, namely environment 0 and empty data, and not with nullopt.
TEST_P(ConfigFetchTest, HandsTheRecordOrTheProductionFallback) {
  const ConfigCase& c = GetParam();
  StartServer(R"({"environment": 1, "configData": "d"})");
  // An empty string means the server answers normally, so no rule is installed.
  if (*c.fault) server->SetFaults(c.fault);
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  int calls = 0;
  std::optional<ConfigResponse> got;
  auto started = std::chrono::steady_clock::now();
  core->GetConfig([&](std::optional<ConfigResponse> r) { ++calls; got = r; }, "");
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }, 4));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Pumps on after the first callback, so that a second one, such as a late answer after the
  // time-out, would be counted.
  PumpFor(0.1);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->environment, c.expectedEnvironment);
  EXPECT_EQ(got->data, c.expectedData);
  EXPECT_LT(waited, 1.9) << "the configuration request has a 1 s time-out";
}

// In the slow case the answer takes 1500 ms against a time-out of 1 s, so the fallback has to
// arrive first; the 1.9 s bound leaves room for pumping.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFetchTest,
    ::testing::Values(ConfigCase{"served", "", 1, "d"},
                      ConfigCase{"slowerThanTimeout", R"([{"path":"/api/config","latencyMs":1500}])", 0, ""},
                      ConfigCase{"serverError", R"([{"path":"/api/config","status":500}])", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineIntegrationTest, ConfigUrlCarriesIdsEncoded) {
  StartServer();
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  bool called = false;
  // The id holds characters with a meaning in a query. Sent raw, its "&" would end deviceId and
  // start a parameter x; encoded, "&" becomes %26, "=" becomes %3D and the space %20.
  core->GetConfig([&](std::optional<ConfigResponse>) { called = true; }, "dev&x=1 2");
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  auto line = nlohmann::json::parse(server->RequestLogLines().front());
  EXPECT_EQ(line["query"], "appId=test-app&deviceId=dev%26x%3D1%202&platform=1");
}

// ---------------------------------------------------------------- login

TEST_F(PipelineIntegrationTest, LoginStoresTokenWithoutSpacesAndNeverLogsIt) {
  StartServer();
  // The served token has spaces at both ends and in the middle, so trimming alone would give "ab c
  // d"; the test wants "abcd".
  server->SetFaults(Rule({{"path", "/api/auth/login"},
                          {"status", 200},
                          {"contentType", "application/json"},
                          {"body", R"({"accessToken":" ab c d ","utcTime":638000000000000000,"userId":"u-7"})"}}));
  ORQCore* core = CreateCore();
  ASSERT_TRUE(LoginAndWait(core));
  EXPECT_EQ(core->GetToken(), "abcd");
  EXPECT_EQ(core->UserId, "u-7");
  // utcTime minus the whole seconds since start (0 here).
  EXPECT_EQ(core->utcTimeFromStartUp, 638000000000000000 - int64_t(plat::Time::realtimeSinceStartup()) * 10'000'000);
  // Searches for the stripped form, which is the one the core holds after login.
  for (const auto& line : LogLines()) EXPECT_EQ(line.find("abcd"), std::string::npos) << line;
}

struct ServerTimeCase {
  const char* name;
  // Kept as text because it is pasted unquoted into the JSON body, which lets the cases use the
  // exact limits of a 64-bit integer.
  const char* utcTime;
  // The server time after clamping, before the seconds since start are subtracted.
  int64_t clamped;
};

class LoginServerTimeTest : public PipelineIntegrationTest, public ::testing::WithParamInterface<ServerTimeCase> {};

// A server clock outside year 1 to 9999 is clamped before the seconds since start are taken off,
// so neither that nor the conversion of ORQTime can overflow.
TEST_P(LoginServerTimeTest, ServerTimeOutOfRangeIsClamped) {
  const auto& c = GetParam();
  StartServer();
  server->SetFaults(Rule({{"path", "/api/auth/login"},
                          {"status", 200},
                          {"contentType", "application/json"},
                          {"body", std::string(R"({"accessToken":"t","utcTime":)") + c.utcTime + "}"}}));
  ORQCore* core = CreateCore();
  ASSERT_TRUE(LoginAndWait(core));
  // The cast cuts the run time to whole seconds before scaling it to ticks. With a clamped value
  // of 0 the stored offset may thus be zero or negative, and is a valid time only once the run
  // time is added back.
  EXPECT_EQ(core->utcTimeFromStartUp, c.clamped - int64_t(plat::Time::realtimeSinceStartup()) * kTicksPerSecond);
  std::optional<int64_t> got;
  // No frames are pumped before the check: once logged in, the time comes from the stored offset
  // and the callback has to run before GetUTCTime returns.
  ORQTime::GetUTCTime([&](DateTime t) { got = DateTimeToTicks(t); }, nullptr);
  ASSERT_TRUE(got);
  EXPECT_GE(*got, 0);
  EXPECT_LE(*got, kMaxTicks);
}

// The lowest case is the smallest int64_t, from which not even one second could be subtracted
// without overflow. Clamped to 0 first, the subtraction stays in range.
INSTANTIATE_TEST_SUITE_P(Cases, LoginServerTimeTest,
                         ::testing::Values(ServerTimeCase{"lowest", "-9223372036854775808", 0},
                                           ServerTimeCase{"negative", "-5", 0},
                                           ServerTimeCase{"highest", "9223372036854775807", kMaxTicks}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TunableCase {
  const char* name;
  int served;
  // Read only when served is positive; otherwise the test compares with the defaults 10, 20 and 0.
  int expected;
};

class LoginTunablesTest : public PipelineIntegrationTest, public ::testing::WithParamInterface<TunableCase> {};

// One served number goes into all three settings. Serving 25 must change each constant to 25,
// while 0 counts as not set and leaves 10, 20 and 0 in place.
TEST_P(LoginTunablesTest, PositiveValuesReplaceTheConstants) {
  const auto& c = GetParam();
  nlohmann::json settings = {{"logBatchSize", c.served}, {"delayTimeSendScore", c.served}, {"delaySendTimePlay", c.served}};
  StartServer(settings.dump());
  ORQCore* core = CreateCore();
  ASSERT_TRUE(LoginAndWait(core));
  EXPECT_EQ(Constants::LogBatchSize.load(), c.served > 0 ? c.expected : 10);
  EXPECT_EQ(Constants::DelayTimeSendScore.load(), c.served > 0 ? c.expected : 20);
  EXPECT_EQ(Constants::DelaySendTimePlay.load(), c.served > 0 ? c.expected : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginTunablesTest,
                         ::testing::Values(TunableCase{"zeroKeepsDefaults", 0, 0}, TunableCase{"replaced", 25, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineIntegrationTest, LoginRetryBudgetLimitsAttempts) {
  StartServer();
  // The rule has no "times", so it keeps answering 401 and the retry budget is the only thing that
  // ends the attempts.
  server->SetFaults(Rule({{"path", "/api/auth/login"}, {"status", 401}}));
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  core->Init();
  // A fixed wait, not a wait for the third request, so that a fourth attempt would show up in the
  // count.
  PumpFor(1.0);
  EXPECT_FALSE(core->IsLoggedIn());
  EXPECT_EQ(CountRequests("POST", "/api/auth/login"), 3);  // loginRetry 3, each 401 asks again
}

TEST_F(PipelineIntegrationTest, EmptyTokenLogsInAgainAfterASecond) {
  StartServer();
  // With "times" 1 the empty token is served once, and the second login gets the server's normal
  // answer.
  server->SetFaults(Rule({{"path", "/api/auth/login"},
                          {"times", 1},
                          {"status", 200},
                          {"contentType", "application/json"},
                          {"body", R"({"accessToken":"","utcTime":1})"}}));
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  core->Init();
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("POST", "/api/auth/login") == 1; }));
  // Taken when the server has logged the first request. Login must complete at least one second
  // later, which shows that the retry is delayed and not sent at once.
  double firstAt = plat::Time::realtimeSinceStartup();
  ASSERT_TRUE(PumpUntil([&] { return core->IsLoggedIn(); }));
  EXPECT_GE(plat::Time::realtimeSinceStartup() - firstAt, 1.0);
  EXPECT_EQ(CountRequests("POST", "/api/auth/login"), 2);
}

TEST_F(PipelineIntegrationTest, InitWithAutoLoginOnlyLogsTheError) {
  StartServer();
  ORQCore* core = CreateCore(/*autoLogin=*/true);
  ASSERT_TRUE(PumpUntil([&] { return core->IsLoggedIn(); }));  // logs in by itself at start
  core->Init();
  // Gives a wrongly accepted Init time to send its request; the count must stay at the one
  // automatic login.
  PumpFor(0.2);
  EXPECT_TRUE(LogContains("autoLogin=true so can't call Init method"));
  EXPECT_EQ(CountRequests("POST", "/api/auth/login"), 1);
}

// ---------------------------------------------------------------- status rules

TEST_F(PipelineIntegrationTest, MainThread401ClearsTokenAndLogsInAgain) {
  ORQCore* core = LoggedInCore();
  // Only the first time request is refused.
  server->SetFaults(Rule({{"path", "/api/time/utctime"}, {"status", 401}, {"times", 1}}));
  bool anyCallback = false;
  core->StartRequest<std::string>(
      TimeRequest(), [&](std::optional<std::string>) { anyCallback = true; },
      [&](int64_t, const std::string&) { anyCallback = true; }, true);
  // The first login was made by LoggedInCore, so a count of 2 means the 401 caused exactly one
  // more.
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("POST", "/api/auth/login") == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return core->IsLoggedIn(); }));
  // The refused request ends silently: neither its success nor its error callback runs, so callers
  // can't count on hearing back after a 401.
  EXPECT_FALSE(anyCallback);
}

TEST_F(PipelineIntegrationTest, BackgroundSender401SetsReloginOncePerFiveSeconds) {
  // A batch size of 1 turns each event into its own request, so three events give three separate
  // 401 answers.
  ORQCore* core = LoggedInCore(R"({"logBatchSize": 1})");
  ASSERT_EQ(Constants::LogBatchSize.load(), 1);
  server->SetFaults(Rule({{"path", "/api/analytic/log/eventbatch"}, {"status", 401}}));
  LogEvents(3);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 3; }));
  PumpFor(0.5);
  // Two logins are the initial one and a single relogin shared by the three refused batches.
  EXPECT_EQ(CountRequests("POST", "/api/auth/login"), 2) << "three 401s within 5 s give one relogin";
  EXPECT_TRUE(core->IsLoggedIn());
  // The flag must be down again after the relogin, or the core would log in once more.
  EXPECT_FALSE(core->shouldRelogin);

  // Moves the clock past the five-second window without waiting. The 401 rule is still active, so
  // the next event is refused and may now trigger the third login.
  plat::WallClock::Shift(std::chrono::seconds(6));
  LogEvents(1);
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("POST", "/api/auth/login") == 3; }));
}

TEST_F(PipelineIntegrationTest, DroppedBackgroundBatchReachesTheServerOnce) {
  LoggedInCore(R"({"logBatchSize": 1})");
  // Only the first transfer is dropped, so a resend would get through and raise the request count
  // to 2.
  server->SetFaults(Rule({{"path", "/api/analytic/log/eventbatch"}, {"drop", true}, {"times", 1}}));
  LogEvents(1);
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("POST", "/api/analytic/log/eventbatch") == 1; }));
  PumpFor(0.5);
  EXPECT_EQ(CountRequests("POST", "/api/analytic/log/eventbatch"), 1) << "the batch went out again";
}

struct MaintainCase {
  const char* name;
  nlohmann::json rule;
  std::string expected;
};

class MaintenanceTest : public PipelineIntegrationTest, public ::testing::WithParamInterface<MaintainCase> {};

// Status 600 takes a path of its own: the message goes to OnMaintain once, the token is cleared
// and neither request callback runs.
TEST_P(MaintenanceTest, Status600ClearsTokenAndRaisesOnMaintain) {
  ORQCore* core = LoggedInCore();
  server->SetFaults(Rule(GetParam().rule));
  std::vector<std::string> raised;
  core->OnMaintain.Add([&](const std::string& m) { raised.push_back(m); });
  bool anyCallback = false;
  core->StartRequest<std::string>(
      TimeRequest(), [&](std::optional<std::string>) { anyCallback = true; },
      [&](int64_t, const std::string&) { anyCallback = true; }, false);
  ASSERT_TRUE(PumpUntil([&] { return !raised.empty(); }));
  EXPECT_EQ(raised, std::vector<std::string>{GetParam().expected});
  EXPECT_FALSE(core->IsLoggedIn());
  EXPECT_FALSE(anyCallback);
}

// The second case answers with a body that has a status code but no message; the event must still
// be raised, with an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaintenanceTest,
    ::testing::Values(MaintainCase{"withMessage", {{"path", "/api/time/utctime"}, {"maintenance", "m"}}, "m"},
                      MaintainCase{"messageWithoutText", {{"path", "/api/time/utctime"}, {"maintenance", ""}, {"body", R"({"StatusCode":600})"}, {"contentType", "application/json"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  nlohmann::json rule;
  int64_t status;
  std::string message;
  // Whether the log must report that the error body could not be parsed.
  bool serializerError;
};

class ErrorBodyTest : public PipelineIntegrationTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorBodyTest, ErrorCallbackGetsStatusAndMessage) {
  const auto& c = GetParam();
  ORQCore* core = LoggedInCore();
  server->SetFaults(Rule(c.rule));
  std::vector<std::pair<int64_t, std::string>> errors;
  bool success = false;
  core->StartRequest<std::string>(
      TimeRequest(), [&](std::optional<std::string>) { success = true; },
      [&](int64_t s, const std::string& m) { errors.emplace_back(s, m); }, true);
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  // Leaves time for a second error callback or a stray success before both are checked.
  PumpFor(0.05);
  EXPECT_FALSE(success);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, c.status);
  EXPECT_EQ(errors[0].second, c.message);
  EXPECT_EQ(LogContains("Failed to ORQSerializer Deserialize orq::ErrorMessage"), c.serializerError);
}

// Three sources for the message: a readable body gives its own text, a body that is not JSON falls
// back to the HTTP status line and logs a parse error, and "{}" parses correctly but has no text,
// so the message is empty and nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorBodyTest,
    ::testing::Values(
        ErrorCase{"readableBody", {{"path", "/api/time/utctime"}, {"status", 404}, {"message", "nope"}}, 404, "nope", false},
        ErrorCase{"bodyNotJson",
                  {{"path", "/api/time/utctime"}, {"status", 404}, {"body", "<html>"}},
                  404,
                  "HTTP/1.1 404 Not Found",
                  true},
        ErrorCase{"bodyWithoutMessage",
                  {{"path", "/api/time/utctime"}, {"status", 503}, {"body", "{}"}, {"contentType", "application/json"}},
                  503, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An exception thrown by the success callback is caught and passed to the error callback as status
// 500 with the exception's text, although the server answered normally. Both callbacks can
// therefore run for one request.
TEST_F(PipelineIntegrationTest, FailingSuccessCallbackReportsStatus500) {
  ORQCore* core = LoggedInCore();
  std::vector<int64_t> statuses;
  bool successRan = false;
  core->StartRequest<std::string>(
      TimeRequest(),
      [&](std::optional<std::string>) {
        successRan = true;
        throw std::runtime_error("boom");
      },
      [&](int64_t s, const std::string& m) {
        statuses.push_back(s);
        EXPECT_EQ(m, "boom");
      },
      true);
  ASSERT_TRUE(PumpUntil([&] { return !statuses.empty(); }));
  EXPECT_TRUE(successRan);
  EXPECT_EQ(statuses, std::vector<int64_t>{500});
}

TEST_F(PipelineIntegrationTest, ForceAuthenWhileLoggedOutSendsNothing) {
  StartServer();
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  bool anyCallback = false;
  // The last argument, true, makes the request depend on a login. Without a token it is discarded:
  // it isn't sent, and no callback reports that.
  core->StartRequest<std::string>(
      TimeRequest(), [&](std::optional<std::string>) { anyCallback = true; },
      [&](int64_t, const std::string&) { anyCallback = true; }, true);
  PumpFor(0.2);
  EXPECT_FALSE(anyCallback);
  EXPECT_TRUE(server->RequestLogLines().empty());
}

// Unlike the request above, asking for the time works without a login. There is no stored offset
// yet, so the answer comes from the server and has to be pumped for.
TEST_F(PipelineIntegrationTest, ServerTimeWhileLoggedOutParsesTicks) {
  StartServer();
  CreateCore();
  runner.RunFrames(1);
  std::optional<DateTime> got;
  ORQTime::GetUTCTime([&](DateTime t) { got = t; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  // Brings the system clock to the tick unit of the result so the two can be subtracted; the five
  // seconds allow for transfer and pumping.
  auto now = std::chrono::time_point_cast<TickDuration>(std::chrono::system_clock::now());
  EXPECT_LT(std::chrono::abs(now - *got), std::chrono::seconds(5));
}

// ---------------------------------------------------------------- batches

TEST_F(PipelineIntegrationTest, NineEventsSendNothingTheTenthSendsAllInOrder) {
  LoggedInCore();
  LogEvents(9);
  PumpFor(0.3);
  EXPECT_TRUE(BatchBodies().empty());
  // Level 10 fills the batch of ten. The nine events before it must have stayed queued and go out
  // ahead of it.
  LogEvents(1, 10);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 1; }));
  EXPECT_EQ(Levels(BatchBodies()[0]), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

// Records the thread that builds each batch body.
class ThreadRecordingResolver : public ORQRequestResolver {
 public:
  using ORQRequestResolver::Resolve;
  // Runs on the sender's threads, so the list is guarded. The lock ends before the base class
  // builds the body, so it is held only for the push.
  void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& events) override {
    {
      std::lock_guard lock(mutex);
      threads.push_back(std::this_thread::get_id());
    }
    ORQRequestResolver::Resolve(requestInfo, events);
  }
  // Guards threads, which the sender's threads write and the test reads.
  std::mutex mutex;
  std::vector<std::thread::id> threads;
};

TEST_F(PipelineIntegrationTest, BatchBodyIsBuiltOffTheMainThread) {
  ORQCore* core = LoggedInCore();
  auto resolver = std::make_shared<ThreadRecordingResolver>();
  // Installed before any event is logged, so both batches are built through it.
  core->requestResolver = resolver;
  // Twenty events make two full batches, hence two recorded calls to Resolve.
  LogEvents(20);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 2; }));
  EXPECT_EQ(Levels(BatchBodies()[0]).size(), 10u);
  std::lock_guard lock(resolver->mutex);
  ASSERT_EQ(resolver->threads.size(), 2u);
  for (auto id : resolver->threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(PipelineIntegrationTest, TwentyFiveEventsGiveTwoRequestsAndFiveQueued) {
  ORQCore* core = LoggedInCore();
  LogEvents(25);
  // Checked before any frame runs: full batches leave the queue during logging itself, so 25
  // events minus two batches of 10 leave 5.
  EXPECT_EQ(core->requestQueue.Count(), 5u);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 2; }));
  // The five left over are below the batch size and must not follow as a third request.
  PumpFor(0.2);
  EXPECT_EQ(BatchBodies().size(), 2u);
  for (const auto& body : BatchBodies()) EXPECT_EQ(Levels(body).size(), 10u);
}

TEST_F(PipelineIntegrationTest, PauseFlushSendsTenThenThreeInOrder) {
  ORQCore* core = LoggedInCore();
  // Only the flush may send: a batch size above the queue keeps SendQueue quiet.
  Constants::LogBatchSize = 100;
  LogEvents(13);
  // Back to 10 after logging, so the flush cuts the 13 queued events into batches of 10 and 3.
  Constants::LogBatchSize = 10;
  // Pausing flushes the whole queue, including a last batch that is not full.
  plat::Engine::Get().Pause(true);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 2; }));
  auto bodies = BatchBodies();
  EXPECT_EQ(Levels(bodies[0]), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(Levels(bodies[1]), (std::vector<std::string>{"11", "12", "13"}));
  EXPECT_EQ(core->requestQueue.Count(), 0u);
  plat::Engine::Get().Pause(false);
  plat::Engine::Get().Pause(true);  // empty queue: nothing more
  PumpFor(0.2);
  EXPECT_EQ(BatchBodies().size(), 2u);
}

TEST_F(PipelineIntegrationTest, EventsLoggedOfflineAreNeverSent) {
  ORQCore* core = LoggedInCore();
  plat::Network::ForceReachable(false);
  LogEvents(10);
  // Events logged offline are discarded at once and not kept for later, so the queue is empty even
  // though ten were logged.
  EXPECT_EQ(core->requestQueue.Count(), 0u);
  plat::Network::ForceReachable(true);
  // Nine events stay below the batch size and wait in the queue until the pause flushes them. A
  // batch starting with level 11 proves that levels 1 to 10 are gone.
  LogEvents(9, 11);
  plat::Engine::Get().Pause(true);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 1; }));
  EXPECT_EQ(Levels(BatchBodies()[0]).front(), "11");
}

// Without forcing: a batch that cannot connect makes the device offline for the retry time
// (events logged then are lost for good); after it, sending works again.
TEST_F(PipelineIntegrationTest, FailedConnectMakesTheDeviceOfflineUntilTheRetryTime) {
  ORQCore* core = LoggedInCore();
  plat::Network::SetTiming({std::chrono::milliseconds(400), std::chrono::milliseconds(30000)});
  // The domain is shared static state, so it is saved here and restored once the failure has been
  // seen; the later batch needs the real test server.
  const std::string backend = DomainHelper::domainORQ;
  DomainHelper::domainORQ = "http://127.0.0.1:1";  // nothing listens there
  // Exactly one batch, whose failed connection is what switches the device to offline.
  LogEvents(10);
  ASSERT_TRUE(PumpUntil([] { return !plat::Network::IsReachable(); }));
  DomainHelper::domainORQ = backend;
  LogEvents(3, 50);
  EXPECT_EQ(core->requestQueue.Count(), 0u) << "dropped while offline";
  ASSERT_TRUE(PumpUntil([] { return plat::Network::IsReachable(); }, 3));
  // Uses a new range of levels: a full batch starting at 100 shows that neither the failed batch
  // nor levels 50 to 52 were kept.
  LogEvents(10, 100);
  ASSERT_TRUE(PumpUntil([&] { return BatchBodies().size() == 1; }));
  EXPECT_EQ(Levels(BatchBodies()[0]).front(), "100");
  EXPECT_EQ(Levels(BatchBodies()[0]).size(), 10u);
}

// Filling a batch while logged out takes it off the queue without sending it, so these ten events
// are lost and not held until login.
TEST_F(PipelineIntegrationTest, BatchFilledBeforeLoginIsDropped) {
  StartServer();
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  LogEvents(10);
  PumpFor(0.2);
  EXPECT_EQ(core->requestQueue.Count(), 0u);
  EXPECT_TRUE(BatchBodies().empty());
}

TEST_F(PipelineIntegrationTest, QuitWithTransfersInFlightReturnsWithinASecond) {
  ORQCore* core = LoggedInCore();
  // The rule names no path, so it delays the time request as well as the batches. Answers take 10
  // s, which means a quit that waited for them would miss the limit of one second.
  server->SetFaults(Rule({{"latencyMs", 10000}}));
  bool mainCallback = false;
  core->StartRequest<std::string>(
      TimeRequest(), [&](std::optional<std::string>) { mainCallback = true; },
      [&](int64_t, const std::string&) { mainCallback = true; }, true);
  // Three batches of ten, which keep the background sender busy next to the main request.
  LogEvents(30);
  // Lets the transfers start; otherwise the quit would find nothing in flight.
  PumpFor(0.2);
  EXPECT_GT(core->backgroundSender().busyCount(), 0u);
  auto started = std::chrono::steady_clock::now();
  // The measured time covers the quit, one more frame and the shutdown of the main HTTP client, so
  // open transfers have to be abandoned in all of these steps.
  plat::Engine::Get().Quit();
  runner.RunFrames(1);
  plat::HttpClient::Main().Shutdown();
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(took, 1.0);
  // An abandoned request must not call back, since its captures may belong to objects that are
  // being torn down.
  EXPECT_FALSE(mainCallback);
  EXPECT_EQ(ORQService::GetInstance(), nullptr);
}

}  // namespace orq::test
