#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RequestLogTest : public ::testing::Test {
 protected:
  static ServerOptions Options(const std::string& path) {
    std::remove(path.c_str());
    ServerOptions o = TestServer::HttpOptions();
    o.requestLogFile = path;
    return o;
  }
  const std::string path = ::testing::TempDir() + "/orq-request-log-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
  TestServer ts{Options(path)};
};

TEST_F(RequestLogTest, WritesOneLinePerRequestWithTheAuthorizationRedacted) {
  const std::string token = ts.LoginToken();
  auto cli = ts.Client();
  const std::string body = R"([{"eventName":"e","parameters":{"k":"v"}}])";
  auto res = cli->Post("/api/analytic/log/eventbatch", {{"Authorization", "Bearer " + token}}, body,
                       "application/json");
  ASSERT_TRUE(res);
  res = cli->Get("/api/config?appId=a&deviceId=d&platform=1");
  ASSERT_TRUE(res);
  ts.server().Stop();

  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines, ts.server().RequestLogLines());
  for (const auto& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;

  const auto login = json::parse(lines[0]);
  EXPECT_EQ(login["method"], "POST");
  EXPECT_EQ(login["path"], "/api/auth/login");
  EXPECT_EQ(login["status"], 200);
  EXPECT_TRUE(json::parse(login["body"].get<std::string>()).contains("deviceId"));

  const auto batch = json::parse(lines[1]);
  EXPECT_EQ(batch["path"], "/api/analytic/log/eventbatch");
  EXPECT_EQ(batch["query"], "");
  EXPECT_EQ(batch["headers"]["Authorization"], "Bearer ***");
  EXPECT_EQ(batch["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(batch["body"], body);
  EXPECT_EQ(batch["status"], 200);
  EXPECT_FALSE(batch["headers"].contains("REMOTE_ADDR"));

  const auto config = json::parse(lines[2]);
  EXPECT_EQ(config["method"], "GET");
  EXPECT_EQ(config["path"], "/api/config");
  EXPECT_EQ(config["query"], "appId=a&deviceId=d&platform=1");
}

TEST_F(RequestLogTest, RecordsRefusedRequestsAndOtherSchemesRedactedToo) {
  auto cli = ts.Client();
  auto res = cli->Post("/api/analytic/log/eventbatch", {{"Authorization", "Basic c2VjcmV0"}}, "[]",
                       "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  const auto lines = ts.server().RequestLogLines();
  ASSERT_EQ(lines.size(), 1u);
  const auto line = json::parse(lines[0]);
  EXPECT_EQ(line["headers"]["Authorization"], "Basic ***");
  EXPECT_EQ(line["status"], 401);
}

TEST_F(RequestLogTest, KeepsBodiesThatAreNotUtf8) {
  auto res = ts.Client()->Post("/api/auth/login", std::string("\xff\xfe{", 3), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  const auto lines = ts.server().RequestLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(json::parse(lines[0])["body"].get<std::string>().empty());
}

TEST_F(RequestLogTest, ConcurrentRequestsGiveWholeLines) {
  constexpr int kThreads = 8, kEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this] {
      auto cli = ts.Client();
      for (int i = 0; i < kEach; ++i) cli->Get("/api/time/utctime");
    });
  }
  for (auto& t : threads) t.join();
  ts.server().Stop();
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  for (const auto& line : lines) EXPECT_EQ(json::parse(line)["path"], "/api/time/utctime");
}

}  // namespace
}  // namespace orq_server::test
