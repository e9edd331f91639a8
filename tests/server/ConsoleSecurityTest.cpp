/*
 * Checks how the console guards access: password hashing, the delay after failed logins, session
 * cookies, CSRF tokens and the limit on client addresses. The first two are tested directly on
 * their classes; the rest go through a running server with the options shared by the console
 * tests. The long sign-in test follows one session from refusal through login and refused changes
 * to logout, and then reads the audit. Its steps depend on each other, since the audit is compared
 * entry by entry.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <stdexcept>

#include "ConsoleClient.h"
#include "TestServer.h"
#include "server/console/ConsoleSignIn.h"

namespace orq_server::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kPassword = ConsoleClient::kPassword;

ServerOptions ConsoleOptions() { return ConsoleClient::Options(); }
std::string CookieOf(const httplib::Result& res) { return ConsoleClient::CookieOf(res); }

TEST(ConsolePasswordTest, VerifiesOnlyTheRightPasswordAgainstAWellFormedHash) {
  const std::string hash = ConsolePassword::Hash("s3cret", 1000);
  EXPECT_TRUE(ConsolePassword::IsWellFormed(hash));
  EXPECT_TRUE(ConsolePassword::Verify(hash, "s3cret"));
  EXPECT_NE(hash, ConsolePassword::Hash("s3cret", 1000)) << "each hash has its own salt";
  EXPECT_EQ(hash.find("s3cret"), std::string::npos);
  const std::string good = hash;
  // Swaps the final digit for one that is certain to differ, so the hash keeps its form but no
  // longer matches.
  const std::string lastDigitChanged = good.substr(0, good.size() - 1) + (good.back() == '0' ? "1" : "0");
  // The malformed rows each break one part of the stored text: no iterations, a salt that is not
  // hex, a digest of 62 digits instead of 64, or another scheme name. Verify must answer false for
  // them and not throw.
  const struct {
    std::string stored, password;
  } refused[] = {
      {good, "s3cret "},
      {good, ""},
      {lastDigitChanged, "s3cret"},
      {"s3cret", "s3cret"},
      {"pbkdf2-sha256$0$00$" + std::string(64, '0'), "x"},
      {"pbkdf2-sha256$10$zz$" + std::string(64, '0'), "x"},
      {"pbkdf2-sha256$10$00$" + std::string(62, '0'), "x"},
      {"md5$10$00$" + std::string(64, '0'), "x"},
      {"", ""},
  };
  for (const auto& c : refused) EXPECT_FALSE(ConsolePassword::Verify(c.stored, c.password)) << c.stored;
  EXPECT_THROW(ConsolePassword::Hash(""), std::invalid_argument);
}

// Times are passed in as arguments, so the test can step through hours without sleeping.
TEST(LoginThrottleTest, WaitsDoubleAfterTheFreeFailuresAndForgetsOnSuccess) {
  LoginThrottle throttle;  // 4 free failures, then 2 s, 4 s, 8 s ...
  const auto t0 = LoginThrottle::Clock::time_point{} + 1h;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(throttle.WaitFor("a", t0).count(), 0) << i;
    throttle.Failed("a", t0);
  }
  EXPECT_EQ(throttle.WaitFor("a", t0).count(), 0);
  throttle.Failed("a", t0);  // the fifth
  EXPECT_EQ(throttle.WaitFor("a", t0).count(), 2);
  EXPECT_EQ(throttle.WaitFor("b", t0).count(), 0) << "other addresses are not held up";
  // Half a second is left of the 2-second wait. Rounding down would report 0 and let the attempt
  // through early.
  EXPECT_EQ(throttle.WaitFor("a", t0 + 1500ms).count(), 1) << "rounded up";
  EXPECT_EQ(throttle.WaitFor("a", t0 + 2s).count(), 0);
  // The sixth failure comes after the first wait has run out, and still doubles it to 4 seconds:
  // waiting alone does not reset the count.
  throttle.Failed("a", t0 + 2s);
  EXPECT_EQ(throttle.WaitFor("a", t0 + 2s).count(), 4);
  throttle.Succeeded("a");
  EXPECT_EQ(throttle.WaitFor("a", t0 + 2s).count(), 0);
  for (int i = 0; i < 5; ++i) throttle.Failed("a", t0 + 3s);
  EXPECT_EQ(throttle.WaitFor("a", t0 + 3s).count(), 2) << "a success starts the count afresh";

  // With no free failures the waits would run 10, 20, 40 seconds, so the third failure already
  // meets the 30-second cap.
  LoginThrottle capped({.freeFailures = 0, .firstWait = 10s, .maxWait = 30s, .forgetAfter = 1h});
  for (int i = 0; i < 10; ++i) capped.Failed("c", t0);
  EXPECT_EQ(capped.WaitFor("c", t0).count(), 30);
  // Two hours exceed the one-hour forgetAfter, so this failure counts as the first again and costs
  // 10 seconds.
  capped.Failed("c", t0 + 2h);
  EXPECT_EQ(capped.WaitFor("c", t0 + 2h).count(), 10) << "a quiet address starts afresh";
}

// A missing or malformed hash must stop the server from being constructed at all. With the option
// off, the console's paths answer 404 as if they did not exist.
TEST(ConsoleSecurityTest, NeedsAPasswordAndIsOffWithoutTheOption) {
  ServerOptions noPassword = ConsoleOptions();
  noPassword.settings.consolePasswordHash.clear();
  EXPECT_THROW(OrqServer{noPassword}, std::runtime_error);
  ServerOptions plainText = ConsoleOptions();
  plainText.settings.consolePasswordHash = kPassword;
  EXPECT_THROW(OrqServer{plainText}, std::runtime_error) << "a password is never taken as its own hash";

  TestServer off(TestServer::HttpOptions());
  auto cli = off.Client();
  EXPECT_EQ(cli->Get("/console/")->status, 404);
  EXPECT_EQ(cli->Post("/console/api/login", json{{"password", kPassword}}.dump(), "application/json")->status, 404);
}

TEST(ConsoleSecurityTest, SignsInWithAStrictHttpOnlyCookieAndGuardsChangesWithTheCsrfToken) {
  TestServer ts(ConsoleOptions());
  auto cli = ts.Client();
  EXPECT_EQ(cli->Get("/console/api/audit")->status, 401);
  // The page itself is served without a session; only the data behind it needs a sign-in.
  auto page = cli->Get("/console/");
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("/console/lib/chart.js"), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);

  // No name is sent here, which is why the audit below records this failure under "operator".
  auto wrong = cli->Post("/console/api/login", json{{"password", "nope"}}.dump(), "application/json");
  EXPECT_EQ(wrong->status, 401);
  EXPECT_FALSE(wrong->has_header("Set-Cookie"));

  auto res = cli->Post("/console/api/login", json{{"name", "alice"}, {"password", kPassword}}.dump(),
                       "application/json");
  ASSERT_EQ(res->status, 200);
  const std::string setCookie = res->get_header_value("Set-Cookie");
  for (const char* part : {"orq_console=", "; HttpOnly", "; SameSite=Strict", "; Path=/console"}) {
    EXPECT_NE(setCookie.find(part), std::string::npos) << setCookie;
  }
  EXPECT_EQ(setCookie.find("Secure"), std::string::npos) << "plain HTTP";
  const std::string cookie = CookieOf(res);
  const std::string csrf = json::parse(res->body)["csrfToken"];
  ASSERT_EQ(csrf.size(), 64u);

  EXPECT_EQ(cli->Get("/console/api/audit", {{"Cookie", cookie}})->status, 200);
  EXPECT_EQ(cli->Get("/console/api/audit", {{"Cookie", "orq_console=forged"}})->status, 401);
  // The session cookie must be found among others in the same header. The reply repeats the
  // login's CSRF token, so a reloaded page can go on making changes.
  auto session = cli->Get("/console/api/session", {{"Cookie", "theme=dark; " + cookie}});
  ASSERT_EQ(session->status, 200);
  EXPECT_EQ(json::parse(session->body)["csrfToken"], csrf);

  // A change: refused without the token, with another's token, and passed with its own.
  const ConsoleClient bob(*cli, "bob");
  // Bob's token is valid, but for his own session, so it must not work with Alice's cookie.
  for (const httplib::Headers& headers : {httplib::Headers{{"Cookie", cookie}},
                                          httplib::Headers{{"Cookie", cookie}, {"X-CSRF-Token", bob.csrf}},
                                          httplib::Headers{{"Cookie", cookie}, {"X-CSRF-Token", ""}}}) {
    EXPECT_EQ(cli->Post("/console/api/logout", headers, "{}", "application/json")->status, 403);
  }
  EXPECT_EQ(cli->Get("/console/api/audit", {{"Cookie", cookie}})->status, 200) << "still signed in";
  EXPECT_EQ(cli->Post("/console/api/logout", {{"Cookie", cookie}, {"X-CSRF-Token", csrf}}, "{}",
                      "application/json")->status,
            200);
  // The test sends the same cookie again, so the 401 shows that logout ended the session on the
  // server.
  EXPECT_EQ(cli->Get("/console/api/audit", {{"Cookie", cookie}})->status, 401) << "signed out";

  // Who did what, and no secret anywhere in the audit or the request log.
  const auto audit = json::parse(cli->Get("/console/api/audit", {{"Cookie", bob.cookie}})->body);
  std::vector<std::string> actions;
  for (const auto& e : audit) actions.push_back(e["operator"].get<std::string>() + ":" + e["action"].get<std::string>());
  // Entries run newest first. The three logouts refused for their token leave no entry.
  EXPECT_EQ(actions, (std::vector<std::string>{"alice:logout", "bob:login", "alice:login", "operator:login_failed"}));
  for (const auto& line : ts.server().RequestLogLines()) {
    EXPECT_EQ(line.find("/console"), std::string::npos) << line;
  }
  const std::string auditText = audit.dump();
  // The cookie is cut after its equals sign, so the bare session value is what gets searched for.
  for (const std::string& secret : {std::string(kPassword), csrf, cookie.substr(cookie.find('=') + 1)}) {
    EXPECT_EQ(auditText.find(secret), std::string::npos);
  }
}

// The default throttle allows 4 free failures, so the fifth starts a 2-second wait. During it the
// password is not accepted even when right: the reply is 429 with no cookie.
TEST(ConsoleSecurityTest, FiveWrongPasswordsHoldOffEvenTheRightOne) {
  TestServer ts(ConsoleOptions());
  auto cli = ts.Client();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cli->Post("/console/api/login", json{{"password", "guess"}}.dump(), "application/json")->status, 401);
  }
  auto res = cli->Post("/console/api/login", json{{"password", kPassword}}.dump(), "application/json");
  EXPECT_EQ(res->status, 429);
  // The remaining wait is rounded up, so this reads 2 as long as the request comes within a second
  // of the fifth failure.
  EXPECT_EQ(res->get_header_value("Retry-After"), "2");
  EXPECT_FALSE(res->has_header("Set-Cookie"));
}

TEST(ConsoleSecurityTest, SecureCookieOverHttps) {
  ServerOptions options = ConsoleOptions();
  // Only the certificate and key are borrowed from the HTTPS options; the console settings stay as
  // they were.
  const ServerOptions https = TestServer::HttpsOptions();
  options.https = true;
  options.certFile = https.certFile;
  options.keyFile = https.keyFile;
  TestServer ts(options);
  auto cli = ts.Client();
  auto res = cli->Post("/console/api/login", json{{"password", kPassword}}.dump(), "application/json");
  ASSERT_TRUE(res);
  EXPECT_NE(res->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
}

// Returns the first IPv4 address outside 127.x.x.x, or an empty string when there is none or the
// interfaces cannot be listed.
std::string NonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (auto* i = list; i && found.empty(); i = i->ifa_next) {
    // An interface may have no address at all, so the pointer is checked before its family is
    // read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) != 0) found = text;
  }
  freeifaddrs(list);
  return found;
}

// Connecting to the machine's own outside address makes the server see a client that is not on
// loopback, without needing a second machine.
TEST(ConsoleSecurityTest, AnswersOtherAddressesOnlyWhenTheOperatorSaysSo) {
  const std::string address = NonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "no non-loopback address on this machine";
  // The server listens on all interfaces in both rounds, so the connection succeeds each time and
  // only consoleAnyAddress decides between 200 and 403.
  for (const bool anyAddress : {false, true}) {
    ServerOptions options = ConsoleOptions();
    options.host = "0.0.0.0";
    options.consoleAnyAddress = anyAddress;
    TestServer ts(options);
    httplib::Client cli(address, ts.server().Port());
    cli.set_connection_timeout(std::chrono::seconds(2));
    auto res = cli.Post("/console/api/login", json{{"password", kPassword}}.dump(), "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, anyAddress ? 200 : 403);
    // The limit covers the page as well as the login, not just the API.
    EXPECT_EQ(cli.Get("/console/")->status, anyAddress ? 200 : 403);
  }
}

}  // namespace
}  // namespace orq_server::test
