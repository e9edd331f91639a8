/*
 * Covers the update check, bug reports with attached files, and newsletter subscriptions. The
 * fixture stops short of logging in, because the update check must work without a session and a
 * bug report behaves differently without one; tests that need a session log in first. Callbacks
 * count into an Outcome, and a test pumps until Done and then checks which callback ran. What the
 * SDK sent is read back from the server's request log or from its stored reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "sdk/analytics/ORQApp.h"
#include "sdk/analytics/ORQBug.h"
#include "sdk/analytics/ORQSendy.h"

namespace orq::test {

namespace {

// Has one counter for each way a call can end, so a test can see a callback that ran twice or the
// wrong one.
struct Outcome {
  int success = 0, nothing = 0, errors = 0;
  int64_t status = -1;
  std::string message;
  // True as soon as one callback has run, whichever it was.
  bool Done() const { return success + nothing + errors > 0; }
};

}  // namespace

class AppBugSendyTest : public SdkTestEnvironment {
 protected:
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    StartServer();
    core = CreateCore();
    // Runs a single frame after the core is created and does not log in.
    runner.RunFrames(1);
  }
  // The callback writes through a reference, so o must live until the request has ended.
  ErrorCallback Fail(Outcome& o) {
    return [&o](int64_t status, const std::string& message) {
      ++o.errors;
      o.status = status;
      o.message = message;
    };
  }
  void Reply(const std::string& path, const std::string& body) {
    // The nested braces make an array holding one object with the keys path, status and body.
    server->SetFaults(nlohmann::json::array({{{"path", path}, {"status", 200}, {"body", body}}}).dump());
  }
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

// ---------------------------------------------------------------- update check

TEST_F(AppBugSendyTest, UpdateCheckWorksBeforeLoginAndHandsTheRecord) {
  // The offered version is built from the SDK's own by adding ".1", so it stays newer whatever
  // that version is; "1.0" would become "1.0.1".
  const std::string version = core->GetLoginInfo().version;
  server->ApplySeed(R"({"updates":[{"appId":"test-app","os":1,"version":")" + version +
                    R"(.1","forceUpdate":1,"message":{"en":"Update!"},"link":"https://store/app"}]})");
  Outcome o;
  UpdateInfo info;
  ORQApp::GetUpdate("en", [&](const UpdateInfo& u) { ++o.success, info = u; }, [&] { ++o.nothing; }, Fail(o));
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  EXPECT_EQ(o.success, 1);
  EXPECT_EQ(info.forceUpdate, 1);
  EXPECT_EQ(info.version, version + ".1");
  EXPECT_EQ(info.message, "Update!");
  EXPECT_EQ(info.link, "https://store/app");
  // ordered_json keeps the keys as they were sent. Plain nlohmann::json sorts them, which would
  // hide a change in their order.
  auto body = nlohmann::ordered_json::parse(Requests("/api/app/getUpdate")[0]["body"].get<std::string>());
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"appId", "os", "version", "lang", "sdkVersion"}));
  EXPECT_EQ(body["lang"], "en");
}

struct UpdateReplyCase {
  const char* name;
  const char* body;
  int success, nothing, errors;
  int64_t status;
};

class UpdateReplyTest : public AppBugSendyTest, public ::testing::WithParamInterface<UpdateReplyCase> {};

TEST_P(UpdateReplyTest, EmptyMeansNothingAndNonJsonIsAnError) {
  const auto& c = GetParam();
  Reply("/api/app/getUpdate", c.body);
  Outcome o;
  ORQApp::GetUpdate("vi", [&](const UpdateInfo&) { ++o.success; }, [&] { ++o.nothing; }, Fail(o));
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  // Done is met by the first callback, so this leaves time for a second one to show up in the
  // exact counts below.
  PumpFor(0.1);
  EXPECT_EQ(o.success, c.success);
  EXPECT_EQ(o.nothing, c.nothing);
  EXPECT_EQ(o.errors, c.errors);
  // Without an error the status stays at -1, while the row holds 0, so it is compared for error
  // rows alone.
  if (c.errors) {
    EXPECT_EQ(o.status, c.status);
  }
}

// An empty body means there is no update. HTML is an error that keeps the reply's own status, 200.
// A record with just a version is accepted, so missing fields are no error.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateReplyTest,
                         ::testing::Values(UpdateReplyCase{"empty", "", 0, 1, 0, 0},
                                           UpdateReplyCase{"notJson", "<html>oops</html>", 0, 0, 1, 200},
                                           UpdateReplyCase{"record", R"({"version":"9"})", 1, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppBugSendyTest, UpdateCheckFailurePassesTheStatus) {
  server->SetFaults(R"([{"path":"/api/app/getUpdate","status":502,"message":"gateway"}])");
  Outcome o;
  // The success and no-update callbacks may both be null when the request fails.
  ORQApp::GetUpdate("en", nullptr, nullptr, Fail(o));
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  EXPECT_EQ(o.status, 502);
  EXPECT_EQ(o.message, "gateway");
}

// ---------------------------------------------------------------- bug reports

class BugReportTest : public AppBugSendyTest {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    auto path = dataDir / name;
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
};

TEST_F(BugReportTest, TwoFilesArriveAsTwoFilesPartsWithTheirBaseNames) {
  ASSERT_TRUE(LoginAndWait(core));
  // The length of 8 is given because a plain C string would end at the zero byte and keep just
  // "line". The report must carry all 8 bytes.
  const std::string log = WriteFile("game.log", std::string("line\0two", 8));
  const std::string shot = WriteFile("shot.png", "\x89PNG");
  Outcome o;
  ORQBug::Log("Ann", "crash on level 3", std::vector<std::string>{log, shot}, [&] { ++o.success; },
              [&] { ++o.errors; });
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  EXPECT_EQ(o.success, 1);
  auto reports = server->BugReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].userId, core->UserId);
  EXPECT_EQ(reports[0].name, "Ann");
  EXPECT_EQ(reports[0].content, "crash on level 3");
  ASSERT_EQ(reports[0].files.size(), 2u);
  // The SDK is given full paths, but the name sent is the last part alone.
  EXPECT_EQ(reports[0].files[0].fileName, "game.log");
  EXPECT_EQ(reports[0].files[0].bytes, std::string("line\0two", 8));
  EXPECT_EQ(reports[0].files[1].fileName, "shot.png");
}

TEST_F(BugReportTest, NoFilesSendsTheTwoTextFieldsOnly) {
  ASSERT_TRUE(LoginAndWait(core));
  Outcome o;
  // With no file list the report is still sent, with its text and no file parts.
  ORQBug::Log("Ann", "text", std::nullopt, [&] { ++o.success; }, [&] { ++o.errors; });
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  ASSERT_EQ(server->BugReports().size(), 1u);
  EXPECT_TRUE(server->BugReports()[0].files.empty());
}

TEST_F(BugReportTest, UnreadableFileFailsBeforeSendingAndLoggedOutSendsNothing) {
  Outcome o;
  // Not logged in yet, so neither callback runs, not even the one for failure.
  ORQBug::Log("Ann", "text", std::nullopt, [&] { ++o.success; }, [&] { ++o.errors; });
  PumpFor(0.2);
  EXPECT_FALSE(o.Done()) << "logged out: skipped silently";
  ASSERT_TRUE(LoginAndWait(core));
  ORQBug::Log("Ann", "text", std::vector<std::string>{(dataDir / "missing.txt").string()}, [&] { ++o.success; },
              [&] { ++o.errors; });
  // Checked without pumping: a missing file calls the failure callback before Log returns.
  EXPECT_EQ(o.errors, 1);
  PumpFor(0.2);
  // Covers both attempts, the one made while logged out and the one with the missing file.
  EXPECT_EQ(CountRequests("POST", "/api/bugs/log"), 0);
}

TEST_F(BugReportTest, ErrorStatusCallsOnFailEvenForMaintenance) {
  ASSERT_TRUE(LoginAndWait(core));
  server->SetFaults(R"([{"path":"/api/bugs/log","maintenance":"soon"}])");
  Outcome o;
  bool maintain = false;
  core->OnMaintain.Add([&](const std::string&) { maintain = true; });
  ORQBug::Log("Ann", "text", std::nullopt, [&] { ++o.success; }, [&] { ++o.errors; });
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  EXPECT_EQ(o.errors, 1);
  // A maintenance reply counts as a plain failure for a bug report and does not raise OnMaintain.
  EXPECT_FALSE(maintain);
}

// ---------------------------------------------------------------- newsletter

TEST_F(AppBugSendyTest, SubscribeUnsubscribeDeleteAndStatus) {
  ASSERT_TRUE(LoginAndWait(core));
  // Each call gets a fresh Outcome and is waited for before it is returned, so the steps below run
  // strictly one after another.
  auto run = [&](auto call) {
    Outcome o;
    call(o);
    EXPECT_TRUE(PumpUntil([&] { return o.Done(); }));
    return o;
  };
  // Returns an empty optional if the check fails. That is not equal to any status, so an error
  // can't pass for None.
  auto status = [&] {
    std::optional<SendySubscribedStatus> s;
    Outcome o;
    ORQSendy::CheckSubscribeStatus("ann@example.com", [&](SendySubscribedStatus v) { s = v, ++o.success; }, Fail(o));
    EXPECT_TRUE(PumpUntil([&] { return o.Done(); }));
    return s;
  };
  EXPECT_EQ(status(), SendySubscribedStatus::None);
  EXPECT_EQ(run([&](Outcome& o) {
              ORQSendy::Subscribe("ann@example.com", "Ann Lee", ORQSendy::CustomFields{{"level", "3"}},
                                  [&] { ++o.success; }, Fail(o));
            }).success,
            1);
  // The name travels in the query with its space written as %20, and the custom fields travel as a
  // JSON body.
  EXPECT_EQ(Requests("/api/sendy/subscribe/ann@example.com").back()["query"], "name=Ann%20Lee");
  EXPECT_EQ(Requests("/api/sendy/subscribe/ann@example.com").back()["body"], R"({"level":"3"})");
  EXPECT_EQ(status(), SendySubscribedStatus::Subscribed);
  EXPECT_EQ(run([&](Outcome& o) { ORQSendy::UnSubscribe("ann@example.com", [&] { ++o.success; }, Fail(o)); }).success,
            1);
  // After unsubscribing, the address is still known and does not go back to None.
  EXPECT_EQ(status(), SendySubscribedStatus::Unsubscribed);
  EXPECT_EQ(run([&](Outcome& o) { ORQSendy::Delete("ann@example.com", [&] { ++o.success; }, Fail(o)); }).success, 1);
  // Refused: a second delete is answered "0".
  Outcome refused = run([&](Outcome& o) { ORQSendy::Delete("ann@example.com", [&] { ++o.success; }, Fail(o)); });
  EXPECT_EQ(refused.errors, 1);
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.message, "");
}

TEST_F(AppBugSendyTest, SubscribeWithoutNameHasNoQueryAndNoFieldsNoBody) {
  ASSERT_TRUE(LoginAndWait(core));
  Outcome o;
  // An empty name leaves out the query entirely instead of sending "name=", and absent fields
  // leave the body empty.
  ORQSendy::Subscribe("bo@example.com", "", std::nullopt, [&] { ++o.success; }, Fail(o));
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  auto line = Requests("/api/sendy/subscribe/bo@example.com").back();
  EXPECT_EQ(line["query"], "");
  EXPECT_EQ(line["body"], "");
}

struct StatusCase {
  const char* name;
  const char* body;
  int expectedStatus;  // -1: error
  int64_t errorStatus;
};

class SendyStatusTest : public AppBugSendyTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SendyStatusTest, StatusReplyIsAnIntegerOrAFailedHandler) {
  ASSERT_TRUE(LoginAndWait(core));
  Reply("/api/sendy/subscribers/status/*", GetParam().body);
  Outcome o;
  // Starts at the table's mark for an error, so it still matches if the success callback never
  // runs.
  int got = -1;
  ORQSendy::CheckSubscribeStatus("x@example.com", [&](SendySubscribedStatus s) { got = static_cast<int>(s), ++o.success; },
                                 Fail(o));
  ASSERT_TRUE(PumpUntil([&] { return o.Done(); }));
  EXPECT_EQ(got, GetParam().expectedStatus);
  if (GetParam().expectedStatus < 0) {
    EXPECT_EQ(o.status, GetParam().errorStatus);
  }
}

// The number is passed on without a range check, so "42" arrives as 42. Text that is not a number
// fails the call with 500.
INSTANTIATE_TEST_SUITE_P(Cases, SendyStatusTest,
                         ::testing::Values(StatusCase{"unconfirmed", "3", 3, 0}, StatusCase{"outside", "42", 42, 0},
                                           StatusCase{"notNumber", "subscribed", -1, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppBugSendyTest, SubscribeRefusalAndErrorStatus) {
  ASSERT_TRUE(LoginAndWait(core));
  Outcome bad;
  // The backend turns this address down in a normal reply, so the error has status 200 and no
  // message. The server failure below keeps its own status and text.
  ORQSendy::Subscribe("not-an-address", "", std::nullopt, [&] { ++bad.success; }, Fail(bad));
  ASSERT_TRUE(PumpUntil([&] { return bad.Done(); }));
  EXPECT_EQ(bad.status, 200);
  EXPECT_EQ(bad.message, "");
  server->SetFaults(R"([{"path":"/api/sendy/unsubscribe/*","status":500,"message":"db down"}])");
  Outcome down;
  ORQSendy::UnSubscribe("a@b.co", [&] { ++down.success; }, Fail(down));
  ASSERT_TRUE(PumpUntil([&] { return down.Done(); }));
  EXPECT_EQ(down.status, 500);
  EXPECT_EQ(down.message, "db down");
}

}  // namespace orq::test
