/*
 * Checks the console's player lookup against one device whose history is built through the game's
 * API. The mail seed comes first, then login, properties, invite code, mail fetch and an event
 * batch, so each field of the lookup has a known source. A second device logs in to show that its
 * requests stay out of the result.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "ConsoleClient.h"
#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

TEST(ConsolePlayersTest, ShowsADevicesPropertiesInviteCodeMailsLastSeenAndRequests) {
  TestServer ts(ConsoleClient::Options());
  ts.server().ApplySeed(R"({"mails":[{"id":"welcome","title":"Hi","reward":"coin:50","type":2}]})");
  auto cli = ts.Client();
  const std::string token = ts.LoginToken("dev-p");
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  ASSERT_EQ(cli->Post("/api/user/set", auth, R"({"nick":"Zed","level":7})", "application/json")->status, 200);
  const std::string code = cli->Get("/api/user/inviteCode", auth)->body;
  ASSERT_EQ(cli->Get("/api/mail/all", auth)->status, 200);
  // The event's time is sent as text and must come back as the numeric lastSeenTicks.
  ASSERT_EQ(cli->Post("/api/analytic/log/eventbatch", auth,
                      R"([{"eventName":"funnel_log","parameters":{"utcTime":"638700000000000000"}}])",
                      "application/json")
                ->status,
            200);
  ts.LoginToken("dev-other");

  ConsoleClient console(*cli);
  const json found = console.GetJson("/console/api/player?q=dev-p");
  ASSERT_EQ(found.size(), 1u);
  const json& p = found[0];
  EXPECT_EQ(p["deviceId"], "dev-p");
  EXPECT_EQ(p["appId"], "app-1");
  EXPECT_EQ(p["version"], "1.0.0");
  EXPECT_EQ(p["properties"], json::parse(R"({"level":7,"nick":"Zed"})"));
  // The invite reply may hold more than the bare code, so the code is only searched for within it.
  EXPECT_NE(code.find(p["inviteCode"].get<std::string>()), std::string::npos) << code;
  ASSERT_EQ(p["mails"].size(), 1u);
  EXPECT_EQ(p["mails"][0]["templateId"], "welcome");
  EXPECT_EQ(p["mails"][0]["reward"], "coin:50");
  EXPECT_EQ(p["lastSeenTicks"], 638700000000000000);
  // The login names the device; the other device's requests are not shown.
  ASSERT_FALSE(p["requests"].empty());
  for (const auto& r : p["requests"]) EXPECT_EQ(r.dump().find("dev-other"), std::string::npos);
  // The login was this device's first request, so finding it last shows the list runs newest
  // first.
  EXPECT_EQ(p["requests"].back()["path"], "/api/auth/login");

  // The same query field accepts a user id, and an unknown key gives an empty array, not an error.
  EXPECT_EQ(console.GetJson("/console/api/player?q=" + p["userId"].get<std::string>())[0]["deviceId"], "dev-p");
  EXPECT_EQ(console.GetJson("/console/api/player?q=nobody"), json::array());
}

}  // namespace
}  // namespace orq_server::test
