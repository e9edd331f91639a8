#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "TestServer.h"
#include "server/routes/JsonBody.h"

namespace orq_server::test {
namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonBodyTest, DepthCountsStructureOnly) {
  struct Case {
    const char* text;
    std::size_t depth;
  } cases[] = {
      {"1", 0},
      {R"({"a":[1,{"b":[]}],"c":{}})", 4},
      {R"(["[[[{{{"])", 1},
      {R"(["\"[[[", "\\", [[]]])", 3},  // escaped quote, then an escaped backslash closing the string
      {R"("[\\")", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonBody::Depth(c.text), c.depth) << c.text;
  // Counting ends once past the limit, so a huge body costs one short scan.
  EXPECT_EQ(JsonBody::Depth(Nested(100'000), 10), 11u);
}

// Every route that reads a JSON body refuses a deeply nested one with 400 and
// keeps serving; writing such a value back out used to overflow the stack.
TEST(JsonNestingTest, EveryJsonRouteRefusesDeepNestingAndKeepsServing) {
  TestServer ts;
  const std::string token = ts.LoginToken();
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  const std::string deep = Nested(100'000);
  const std::string inObject = "{\"a\":" + deep + "}";
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {
      {"/api/user/set", inObject},
      {"/api/analytic/log/eventbatch", "[{\"eventName\":\"e\",\"p\":" + deep + "}]"},
      {"/api/auth/login", inObject},
      {"/api/app/getUpdate", inObject},
      {"/api/leaderboard/update", inObject},
      {"/api/leaderboardseason/update", inObject},
      {"/api/sdk/ranking/updatescore?rankingType=1", inObject},
      {"/api/mail/delete", deep},
      {"/api/ads/interact", inObject},
      {"/api/sendy/subscribe/a%40b.example", inObject},
      {"/__admin/faults", "{\"rules\":" + deep + "}"},
  };
  auto cli = ts.Client();
  for (const auto& c : cases) {
    auto res = cli->Post(c.path, auth, c.body, "application/json");
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 400) << c.path;
  }

  // The limit itself still passes, and brackets inside texts are just text.
  const std::string atLimit = "{\"a\":" + Nested(JsonBody::kMaxDepth - 1) + ",\"b\":\"" + std::string(1000, '[') + "\"}";
  auto set = cli->Post("/api/user/set", auth, atLimit, "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  auto read = cli->Get("/api/user/properties?fields=a,b", auth);
  ASSERT_TRUE(read);
  EXPECT_EQ(nlohmann::json::parse(read->body), nlohmann::json::parse(atLimit));
}

}  // namespace
}  // namespace orq_server::test
