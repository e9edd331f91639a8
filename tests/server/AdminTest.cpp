/*
 * Exercises the server's /__admin routes over real HTTP: installing fault rules, reading back
 * logged requests and stored events, and resetting all of it. Each test starts its own server, so
 * rules and logs do not carry over. Besides the normal round trip, the tests pin who may use the
 * routes: they answer 404 when the admin option is off and 403 to callers that do not come from
 * loopback.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

TEST(AdminTest, DisabledWithoutTheAdminOption) {
  ServerOptions options = TestServer::HttpOptions();
  options.admin = false;
  TestServer ts(options);
  auto cli = ts.Client();
  // The rule names no path, so had it been installed, the time request at the end of this test
  // would get 500 instead of 200.
  auto res = cli->Post("/__admin/faults", R"({"rules":[{"status":500}]})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  for (const char* path : {"/__admin/faults", "/__admin/requests", "/__admin/events"}) {
    res = cli->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  res = cli->Post("/__admin/reset", "", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  // Nothing was installed by the refused call.
  res = cli->Get("/api/time/utctime");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(AdminTest, SetsFaultsReadsRequestsAndEventsAndResets) {
  TestServer ts;
  auto cli = ts.Client();
  auto res = cli->Post("/__admin/faults", R"({"rules":[{"path":"/api/config","status":503}]})",
                       "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(cli->Get("/api/config")->status, 503);

  res = cli->Post("/__admin/faults", R"({"rules":[{"bogus":1}]})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(cli->Get("/api/config")->status, 503) << "a refused update keeps the old rules";

  const std::string token = ts.LoginToken();
  cli->Post("/api/analytic/log/eventbatch", {{"Authorization", "Bearer " + token}},
            R"([{"eventName":"e","parameters":{"b":"1","a":"2"}}])", "application/json");

  const auto requests = json::parse(cli->Get("/__admin/requests")->body);
  // The four are two config calls, the login made by LoginToken and the event batch. The fault
  // answers count as well, so entry 0 shows 503, and entry 3 is the batch with its token masked.
  ASSERT_EQ(requests.size(), 4u) << "admin calls are not logged";
  EXPECT_EQ(requests[0]["status"], 503);
  EXPECT_EQ(requests[3]["headers"]["Authorization"], "Bearer ***");

  // Plain json sorts object keys and would show "a" before "b" whatever the server sent;
  // ordered_json keeps the received order, so the dump below can check it.
  const auto events = nlohmann::ordered_json::parse(cli->Get("/__admin/events")->body);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["eventName"], "e");
  EXPECT_EQ(events[0]["parameters"].dump(), R"({"b":"1","a":"2"})");

  res = cli->Post("/__admin/reset", "", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(cli->Get("/api/config")->status, 200);
  EXPECT_EQ(json::parse(cli->Get("/__admin/events")->body).size(), 0u);
  // The reset emptied the log, and reading the events in between adds nothing to it.
  EXPECT_EQ(json::parse(cli->Get("/__admin/requests")->body).size(), 1u);  // the config call just made
}

TEST(AdminTest, FaultsNeverApplyToAdminCalls) {
  TestServer ts;
  // Without a path the rule covers ordinary requests too. The reset has to get through regardless,
  // since it is the call that removes such a rule.
  ts.server().SetFaults(R"({"rules":[{"drop":true}]})");
  auto res = ts.Client()->Post("/__admin/reset", "", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// The first IPv4 address of this machine that is not loopback, "" when there is none.
std::string NonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (auto* i = list; i && found.empty(); i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) != 0) found = text;
  }
  // The list belongs to the caller and is freed on the one path that got it; found is a copy and
  // outlives it.
  freeifaddrs(list);
  return found;
}

TEST(AdminTest, RefusesCallersThatAreNotLoopback) {
  const std::string address = NonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "no non-loopback address on this machine";
  ServerOptions options = TestServer::HttpOptions();
  // Listening on all interfaces lets the client connect through the machine's outside address, so
  // the server sees a peer that is not 127.x.
  options.host = "0.0.0.0";
  TestServer ts(options);
  httplib::Client cli(address, ts.server().Port());
  cli.set_connection_timeout(std::chrono::seconds(2));
  auto res = cli.Get("/__admin/requests");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 403);
  // The same caller gets an ordinary route, so the 403 comes from the admin check and not from the
  // connection.
  res = cli.Get("/api/time/utctime");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

}  // namespace
}  // namespace orq_server::test
