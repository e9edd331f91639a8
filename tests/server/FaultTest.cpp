/*
 * Sets faults on a running server and checks through real HTTP calls what a client then sees:
 * delays, error statuses, broken bodies or no reply at all. A table of cases runs once over HTTP
 * and once over HTTPS; each case logs in, sets its rules, sends one call and then proves that the
 * server still answers normally. The remaining tests cover rules that run out after a number of
 * uses, rules read from a file at construction, and stopping the server while a delay is in
 * progress.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Call {
  std::string method;
  std::string path;
  std::string body;
  bool withToken = false;
};

struct FaultCase {
  const char* name;
  std::string faults;  // "$TOKEN" stands for the token of the fixture's login
  Call call;
  int status;  // expected status; 0 = no reply at all
  std::function<void(const std::string& body)> checkBody = nullptr;
  int minMs = 0;  // the reply took at least this long
  int maxMs = 0;  // ... and less than this (0: no bound)
};

const Call kTime{"GET", "/api/time/utctime", "", false};
const Call kConfig{"GET", "/api/config?appId=a&deviceId=d&platform=1", "", false};
const Call kLogin{"POST", "/api/auth/login", R"({"appId":"a","deviceId":"d","version":"1"})", false};
const Call kEvents{"POST", "/api/analytic/log/eventbatch", R"([{"eventName":"e"}])", true};

void IsErrorRecord(const std::string& body, int status, const std::string& message) {
  const auto j = json::parse(body);
  EXPECT_EQ(j["StatusCode"], status);
  EXPECT_EQ(j["Message"], message);
}

// Fields left out at the end of a row keep their defaults: no body check and no time bounds. A
// "spares other paths" row with latency uses maxMs instead, since a reply in under 1500 ms shows
// that the 1500 ms delay was not applied. The last row has two matching rules that both act: the
// reply is a 500 and still takes at least 300 ms.
std::vector<FaultCase> Cases() {
  return {
      {"global latency", R"({"rules":[{"latencyMs":400}]})", kTime, 200, nullptr, 400},
      {"path latency", R"({"rules":[{"path":"/api/config","latencyMs":400}]})", kConfig, 200, nullptr, 400},
      {"path latency spares other paths", R"({"rules":[{"path":"/api/config","latencyMs":1500}]})", kTime, 200,
       nullptr, 0, 1500},
      {"status for a path", R"({"rules":[{"path":"/api/config","status":503}]})", kConfig, 503,
       [](const std::string& b) { IsErrorRecord(b, 503, "Injected fault"); }},
      {"status for a path spares other paths", R"({"rules":[{"path":"/api/config","status":503}]})", kTime, 200},
      {"status with own body", R"({"rules":[{"path":"/api/time/*","status":404,"body":"gone"}]})", kTime, 404,
       [](const std::string& b) { EXPECT_EQ(b, "gone"); }},
      {"401 for a given token", R"({"rules":[{"token":"$TOKEN","status":401}]})", kEvents, 401,
       [](const std::string& b) { IsErrorRecord(b, 401, "Unauthorized"); }},
      {"401 for a given token spares other requests", R"({"rules":[{"token":"$TOKEN","status":401}]})", kLogin,
       200},
      {"401 for another token", R"({"rules":[{"token":"not-this-one","status":401}]})", kEvents, 200},
      {"maintenance", R"({"rules":[{"maintenance":"back at noon"}]})", kLogin, 600,
       [](const std::string& b) { IsErrorRecord(b, 600, "back at noon"); }},
      {"maintenance of one method", R"({"rules":[{"method":"GET","maintenance":"m"}]})", kLogin, 200},
      {"dropped connection", R"({"rules":[{"path":"/api/auth/login","drop":true}]})", kLogin, 0},
      {"garbage body", R"({"rules":[{"path":"/api/auth/login","garbage":true}]})", kLogin, 200,
       [](const std::string& b) {
         EXPECT_FALSE(b.empty());
         // With exceptions turned off, parse returns a discarded value for invalid JSON instead of
         // throwing, so the broken body can be tested as a plain condition.
         EXPECT_TRUE(json::parse(b, nullptr, false).is_discarded());
       }},
      {"latency then status", R"({"rules":[{"latencyMs":300},{"path":"/api/time/utctime","status":500}]})", kTime,
       500, nullptr, 300},
  };
}

// The bool parameter selects the transport: true for HTTPS, false for HTTP.
class FaultTest : public ::testing::TestWithParam<bool> {
 protected:
  FaultTest() : ts(GetParam() ? TestServer::HttpsOptions() : TestServer::HttpOptions()) {}

  // Anything other than "GET" is sent as a POST with a JSON body. The token goes out only when the
  // call asks for it, which is what lets token rules miss kLogin.
  httplib::Result Send(httplib::Client& cli, const Call& call, const std::string& token) {
    httplib::Headers headers;
    if (call.withToken) headers.emplace("Authorization", "Bearer " + token);
    if (call.method == "GET") return cli.Get(call.path.c_str(), headers);
    return cli.Post(call.path.c_str(), headers, call.body, "application/json");
  }

  TestServer ts;
};

TEST_P(FaultTest, EachKindAnswersAsConfigured) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    ts.server().ClearFaults();
    // The login comes before SetFaults, so it is not subject to the rules of the case, some of
    // which drop or fail the login path.
    const std::string token = ts.LoginToken();
    std::string faults = c.faults;
    // 6 is the length of "$TOKEN"; only the first occurrence is replaced.
    if (auto at = faults.find("$TOKEN"); at != std::string::npos) faults.replace(at, 6, token);
    ts.server().SetFaults(faults);

    auto cli = ts.Client();
    const auto start = Clock::now();
    auto res = Send(*cli, c.call, token);
    // The time covers the whole call, connection setup included, so an upper bound must leave room
    // for that.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (c.status == 0) {
      // The message is built only when the check fails, which is when res holds a reply, so
      // reading res->status is valid here.
      EXPECT_FALSE(res) << "got status " << res->status;
    } else {
      ASSERT_TRUE(res) << httplib::to_string(res.error());
      EXPECT_EQ(res->status, c.status);
      if (c.checkBody) c.checkBody(res->body);
    }
    if (c.minMs) {
      EXPECT_GE(ms, c.minMs);
    }
    if (c.maxMs) {
      EXPECT_LT(ms, c.maxMs);
    }

    // The server keeps serving whatever the fault did.
    ts.server().ClearFaults();
    auto after = ts.Client()->Get("/api/time/utctime");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
  }
}

TEST_P(FaultTest, DroppedRequestIsLoggedWithoutStatus) {
  ts.server().SetFaults(R"({"rules":[{"path":"/api/time/utctime","drop":true}]})");
  EXPECT_FALSE(ts.Client()->Get("/api/time/utctime"));
  const auto lines = ts.server().RequestLogLines();
  // No login is made in this test, so the dropped request is the only one in the log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(json::parse(lines[0])["status"], 0);
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, FaultTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// The rule names no path or token and so matches every request, which is why the login comes
// first. With times 2 the three posts get 401, 401 and 200, and the used-up rule is gone from the
// list.
TEST(FaultTimesTest, Unauthorized401ForTheNextTwoRequestsOnly) {
  TestServer ts;
  const std::string token = ts.LoginToken();
  ts.server().SetFaults(R"({"rules":[{"status":401,"times":2}]})");
  auto cli = ts.Client();
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) {
    auto res = cli->Post("/api/analytic/log/eventbatch", auth, "[]", "application/json");
    ASSERT_TRUE(res);
    statuses.push_back(res->status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{401, 401, 200}));
  EXPECT_EQ(json::parse(ts.server().FaultsJson())["rules"].size(), 0u);
}

// Both rules match each request, but only the one that answers is counted. The first call uses up
// the 503 rule, the second finds the 502 rule with its single use intact, and the third meets no
// rule.
TEST(FaultTimesTest, ShadowedActionRuleIsNotUsedUp) {
  TestServer ts;
  ts.server().SetFaults(R"([{"status":503,"times":1},{"status":502,"times":1}])");
  auto cli = ts.Client();
  EXPECT_EQ(cli->Get("/api/time/utctime")->status, 503);
  EXPECT_EQ(cli->Get("/api/time/utctime")->status, 502);
  EXPECT_EQ(cli->Get("/api/time/utctime")->status, 200);
}

TEST(FaultFileTest, FaultsFileAppliesFromTheStart) {
  const std::string path = ::testing::TempDir() + "/orq-faults.json";
  {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the server reads it.
    std::ofstream(path) << R"({"rules":[{"path":"/api/config","maintenance":"upgrade"}]})";
  }
  ServerOptions options = TestServer::HttpOptions();
  options.faultsFile = path;
  TestServer ts(options);
  auto res = ts.Client()->Get("/api/config");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 600);
  EXPECT_EQ(json::parse(res->body)["Message"], "upgrade");
}

TEST(FaultFileTest, InvalidFaultsFileStopsTheServerFromStarting) {
  const std::string path = ::testing::TempDir() + "/orq-bad-faults.json";
  {
    std::ofstream(path) << R"({"rules":[{"path":"/x","stauts":500}]})";
  }
  ServerOptions options = TestServer::HttpOptions();
  options.faultsFile = path;
  // A bad faults file is reported by the constructor already; Start is never reached.
  EXPECT_THROW(OrqServer server(options), std::runtime_error);
}

TEST(FaultShutdownTest, StopCutsInjectedLatencyShort) {
  auto ts = std::make_unique<TestServer>();
  ts->server().SetFaults(R"({"rules":[{"latencyMs":60000}]})");
  std::thread client([&] {
    auto cli = ts->Client();
    cli->Get("/api/time/utctime");
  });
  // Gives the request time to get into its 60 s delay. If Stop ran first, the test would pass
  // without having interrupted anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = Clock::now();
  ts->server().Stop();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  // The thread uses ts by reference, so it must end before ts is destroyed.
  client.join();
}

}  // namespace
}  // namespace orq_server::test
