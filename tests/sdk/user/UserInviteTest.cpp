/*
 * Drives the invite, referrer and deep-link calls of ORQUser against a local test server. An SDK
 * call is made, frames are pumped until the callback has run or the request shows up in the
 * server's log, and then the callback value or the logged request is checked. ORQUser keeps its
 * state in statics shared by the tests of the process, so both fixtures reset it before and after
 * each test. The invite fixture logs in during set-up, while the deep-link fixture leaves the
 * login to its test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/net/HttpClient.h"
#include "sdk/analytics/ORQUser.h"
#include "sdk/core/UriExtension.h"

namespace orq::test {

class UserInviteTest : public SdkTestEnvironment {
 protected:
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    ORQUser::ResetState();
    StartServer();
    core = CreateCore();
    // A fatal failure here makes gtest skip the test body, so the tests below can rely on a
    // logged-in core.
    ASSERT_TRUE(LoginAndWait(core));
  }
  void TearDown() override {
    ORQUser::ResetState();
    SdkTestEnvironment::TearDown();
  }
  // Installs a fault rule with status 200, which makes the server answer this path with the given
  // body in place of its own.
  void Reply(const std::string& path, const std::string& body) {
    server->SetFaults(nlohmann::json::array({{{"path", path}, {"status", 200}, {"body", body}}}).dump());
  }
  // Each log line is a JSON object of its own. The whole log is parsed again on every call, so the
  // function can be polled from PumpUntil.
  std::vector<nlohmann::json> Requests(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const auto& line : server->RequestLogLines()) {
      auto j = nlohmann::json::parse(line);
      if (j["path"] == path) out.push_back(j);
    }
    return out;
  }
  ORQCore* core = nullptr;
};

struct CodeCase {
  const char* name;
  const char* reply;  // nullptr: the server's own code
  const char* expected;
};

class InviteCodeTest : public UserInviteTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(InviteCodeTest, CodeComesInUpperCase) {
  // An empty reply is still a non-null pointer, so the "empty" case does install a rule; only
  // "served" reaches the server's own code.
  if (GetParam().reply) Reply("/api/user/inviteCode", GetParam().reply);
  // The optional tells an empty code from a callback that has not run yet; a plain string would
  // make the "empty" case wait in vain.
  std::optional<std::string> code;
  ORQUser::GetInviteCode([&](const std::string& c) { code = c; });
  ASSERT_TRUE(PumpUntil([&] { return code.has_value(); }));
  if (GetParam().expected) {
    EXPECT_EQ(*code, GetParam().expected);
  } else {
    EXPECT_EQ(code->size(), 8u);
    // The cast matters because passing a negative char to islower is undefined.
    for (char c : *code) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << *code;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InviteCodeTest,
                         ::testing::Values(CodeCase{"served", nullptr, nullptr}, CodeCase{"lower", "ab12cd", "AB12CD"},
                                           CodeCase{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserInviteTest, ReferrerFormOfTheCodeCreditsTheInviter) {
  std::string referrer;
  ORQUser::GetInviteReferrerCode([&](const std::string& r) { referrer = r; });
  ASSERT_TRUE(PumpUntil([&] { return !referrer.empty(); }));
  EXPECT_EQ(referrer.rfind("inviteCode%3d", 0), 0u) << referrer;
  // Reported by another device, the referrer raises this player's count.
  auto other = nlohmann::json::parse(R"({"appId":"test-app","deviceId":"friend","version":"1","os":1,"pkName":"p"})");
  std::string token;
  {
    // The second device logs in through plain blocking HTTP, so the core under test keeps its own
    // login while the friend gets a separate token.
    RequestInfo login(server->BaseUrl() + "/api/auth/login", "POST");
    login.SetBodyRaw(other.dump());
    auto res = plat::HttpClient::SendBlocking(login.ToEngineRequest(""));
    token = nlohmann::json::parse(res.body)["accessToken"];
  }
  // The referrer already holds %3d. Escaping it again turns that into %253d, so one round of query
  // decoding gives back the referrer with its own escaping intact.
  RequestInfo report(server->BaseUrl() + "/api/user/log/referrer?referrer=" + UriExtension::EscapeDataString(referrer),
                     "GET");
  EXPECT_EQ(plat::HttpClient::SendBlocking(report.ToEngineRequest(token)).body, "1");
  std::optional<int32_t> count;
  ORQUser::GetInviteCount([&](int32_t n) { count = n; });
  ASSERT_TRUE(PumpUntil([&] { return count.has_value(); }));
  EXPECT_EQ(*count, 1);
}

TEST_F(UserInviteTest, CountThatIsNotAnIntegerCallsNothing) {
  Reply("/api/user/inviteCount", "3 friends");
  bool called = false;
  ORQUser::GetInviteCount([&](int32_t) { called = true; });
  PumpUntil([&] { return !Requests("/api/user/inviteCount").empty(); });
  // The log shows only that the request arrived, so pumping goes on to give the reply time to
  // reach the client before the callback is checked.
  PumpFor(0.2);
  EXPECT_FALSE(called);
}

TEST_F(UserInviteTest, InviteLinkIsPassedOnRaw) {
  std::string link;
  ORQUser::GetInviteLink([&](const std::string& l) { link = l; });
  ASSERT_TRUE(PumpUntil([&] { return !link.empty(); }));
  EXPECT_NE(link.find("/invite?referrer=inviteCode%3D"), std::string::npos) << link;
}

TEST_F(UserInviteTest, ReferrerCodeAndReferrerOfALink) {
  // The whole text is form-encoded with lower-case hex: "=" becomes %3d, the space becomes "+" and
  // "/" becomes %2f.
  EXPECT_EQ(ORQUser::GetInviteReferrerCode("AB 1/2"), "inviteCode%3dAB+1%2f2");
  // "inviteCode=AB" encoded twice.
  EXPECT_EQ(ORQUser::GetReferrer("https://x.example/i?a=1&referrer=inviteCode%253DAB"), "inviteCode=AB");
  EXPECT_EQ(ORQUser::GetReferrer("https://x.example/i?a=1"), "");
  EXPECT_EQ(ORQUser::GetReferrer("https://x.example/i?referrer="), "");
  EXPECT_EQ(ORQUser::GetReferrer("not a link"), "");
}

TEST_F(UserInviteTest, InstallReferrerIsOneQueryValue) {
  ORQUser::LogInstallReferrer("utm_source=ads&utm_medium=cpc");
  ORQUser::LogInstallReferrer("");
  ASSERT_TRUE(PumpUntil([&] { return Requests("/api/user/log/referrer").size() == 1; }));
  // "=" and "&" inside the referrer arrive as %3D and %26, so utm_medium stays part of the value
  // instead of becoming a second query parameter.
  EXPECT_EQ(Requests("/api/user/log/referrer")[0]["query"], "referrer=utm_source%3Dads%26utm_medium%3Dcpc");
}

class DeepLinkTest : public SdkTestEnvironment {
 protected:
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    ORQUser::ResetState();
  }
  void TearDown() override {
    ORQUser::ResetState();
    SdkTestEnvironment::TearDown();
  }
};

TEST_F(DeepLinkTest, ReportedOnceAndOnlyWhenLoggedIn) {
  StartServer();
  ORQCore* core = CreateCore();
  runner.RunFrames(1);
  ORQUser::SendDeepLink("spire://open?campaign=x");
  EXPECT_FALSE(ORQUser::sendDeepLink) << "before the login nothing is remembered";
  ASSERT_TRUE(LoginAndWait(core));
  ORQUser::SendDeepLink("spire://open?campaign=x");
  // The link differs from the one before, yet no second request may follow: sendDeepLink is one
  // flag for all links, not one per link.
  ORQUser::SendDeepLink("spire://open?campaign=y");
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("GET", "/api/user/log/referrer") == 1; }));
  // The wait above ends at the first request; the extra pumping gives a second one time to show up
  // before the count is checked again.
  PumpFor(0.2);
  EXPECT_EQ(CountRequests("GET", "/api/user/log/referrer"), 1);
  EXPECT_TRUE(ORQUser::sendDeepLink);
}

}  // namespace orq::test
