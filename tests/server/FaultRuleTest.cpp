/*
 * Checks how fault rules are read from JSON text, matched against a request and written back, all
 * without starting a server. Rules may come as a bare array or as an object with a "rules" array.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/net/FaultInjector.h"

namespace orq_server {
namespace {

TEST(FaultRuleTest, RefusesRulesThatAreWrongOrDoNothing) {
  const char* cases[] = {
      "not json",
      R"({"rule":[]})",
      R"({"rules":{}})",
      R"([{"path":"/a"}])",
      R"([{"path":"/a","stauts":500}])",
      R"([{"status":"500"}])",
      R"([{"status":42}])",
      R"([{"status":500,"drop":true}])",
      R"([{"latencyMs":-1}])",
      R"([{"drop":true,"times":0}])",
      R"([{"maintenance":5}])",
  };
  for (const char* c : cases) EXPECT_THROW(FaultInjector::Parse(c), std::invalid_argument) << c;
}

TEST(FaultRuleTest, MatchesByPathPrefixMethodAndToken) {
  const auto rules = FaultInjector::Parse(
      R"([{"path":"/api/user/*","status":500},{"path":"/api/x","method":"POST","token":"t","drop":true}])");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_TRUE(rules[0].Matches("GET", "/api/user/set", ""));
  // The text before the star ends in a slash, so "/api/users" does not match even though it shares
  // "/api/user".
  EXPECT_FALSE(rules[0].Matches("GET", "/api/users", ""));
  EXPECT_TRUE(rules[1].Matches("POST", "/api/x", "t"));
  EXPECT_FALSE(rules[1].Matches("GET", "/api/x", "t"));
  EXPECT_FALSE(rules[1].Matches("POST", "/api/x", "u"));
  // Without a star the whole path must be equal; one extra segment is enough to miss.
  EXPECT_FALSE(rules[1].Matches("POST", "/api/x/y", "t"));
}

TEST(FaultRuleTest, RoundTripsThroughJson) {
  const std::string text =
      R"({"rules":[{"path":"/a","times":2,"latencyMs":5,"status":600,"message":"m"},{"garbage":true}]})";
  FaultInjector faults;
  faults.SetFromJson(text);
  // Parsed values are compared, so key order and spacing do not matter.
  EXPECT_EQ(nlohmann::json::parse(faults.ToJsonText()), nlohmann::json::parse(text));
}

}  // namespace
}  // namespace orq_server
