/*
 * Tests the request log at two levels. The fixture starts a server that logs to a file of its own;
 * the tests send requests and parse the JSON lines from that file or from the server's memory.
 * Tests that read the file stop the server first. The limits tests use RequestLog directly, with
 * small budgets, to see which lines memory keeps and when the file is rotated.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "TestServer.h"
#include "server/net/RequestLog.h"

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
  // Runs while `ts` is being initialised, so the old file is gone before the server opens its log.
  static ServerOptions Options(const std::string& path) {
    std::remove(path.c_str());
    ServerOptions o = TestServer::HttpOptions();
    o.requestLogFile = path;
    return o;
  }
  // Must stay declared before `ts`: members are initialised in order of declaration, and the
  // server's options are built from this path. The test's name in it gives each test its own file.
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
  // The login made by LoginToken is the first line; the event batch and the config request follow.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines, ts.server().RequestLogLines());
  // Searches the raw line rather than one field, so a token that leaks anywhere in it is caught.
  for (const auto& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;

  const auto login = json::parse(lines[0]);
  EXPECT_EQ(login["method"], "POST");
  EXPECT_EQ(login["path"], "/api/auth/login");
  EXPECT_EQ(login["status"], 200);
  // The body is logged as a string, so JSON inside it needs a second parse.
  EXPECT_TRUE(json::parse(login["body"].get<std::string>()).contains("deviceId"));

  const auto batch = json::parse(lines[1]);
  EXPECT_EQ(batch["path"], "/api/analytic/log/eventbatch");
  EXPECT_EQ(batch["query"], "");
  EXPECT_EQ(batch["headers"]["Authorization"], "Bearer ***");
  EXPECT_EQ(batch["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(batch["body"], body);
  EXPECT_EQ(batch["status"], 200);
  // The client never sent this header, so it must not be logged as if it had.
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
  // The scheme stays readable and only what follows it is replaced, for schemes other than Bearer
  // too.
  EXPECT_EQ(line["headers"]["Authorization"], "Basic ***");
  EXPECT_EQ(line["status"], 401);
}

TEST_F(RequestLogTest, KeepsBodiesThatAreNotUtf8) {
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The logged line must still be valid
  // JSON, or the parse below throws.
  auto res = ts.Client()->Post("/api/auth/login", std::string("\xff\xfe{", 3), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  const auto lines = ts.server().RequestLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(json::parse(lines[0])["body"].get<std::string>().empty());
}

// Public routes log refused requests too: a big body must not end up whole in
// every line (memory and file) it is logged in.
TEST_F(RequestLogTest, CutsLongBodiesKeepingTheirLengthAndDigest) {
  const std::string big(1'000'000, 'a');
  auto res = ts.Client()->Post("/api/auth/login", big, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  ts.server().Stop();
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  // The extra 1000 bytes leave room for the fields around the cut body.
  EXPECT_LT(lines[0].size(), RequestLog::Limits{}.bodyBytes + 1000);
  const auto line = json::parse(lines[0]);
  EXPECT_EQ(line["body"], big.substr(0, RequestLog::Limits{}.bodyBytes));
  // Length and digest describe the whole body of 1,000,000 bytes, not the prefix that was kept.
  EXPECT_EQ(line["bodyBytes"], big.size());
  // The published SHA-256 of a million 'a's.
  EXPECT_EQ(line["bodySha256"], "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(ts.server().RequestLogLines(), lines);
}

TEST(RequestLogLimitsTest, MemoryKeepsTheNewestLinesWithinItsBytes) {
  RequestLog::Limits limits;
  limits.memoryBytes = 10'000;
  RequestLog log("", limits);
  // Each line is 4 + 996 = 1000 bytes, so a budget of 10,000 holds the last ten of the hundred:
  // 1090 to 1099.
  for (int i = 0; i < 100; ++i) log.AppendLine(std::to_string(1000 + i) + std::string(996, 'x'));
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front().substr(0, 4), "1090");
  EXPECT_EQ(lines.back().substr(0, 4), "1099");
  // A line over the whole budget still shows as the newest.
  log.AppendLine(std::string(20'000, 'y'));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(20'000, 'y')});
}

TEST(RequestLogLimitsTest, FileMovesToDotOneBeforeItOutgrowsItsLimit) {
  const std::string file = ::testing::TempDir() + "/orq-request-log-rotation.jsonl";
  std::remove(file.c_str());
  std::remove((file + ".1").c_str());
  RequestLog::Limits limits;
  limits.fileBytes = 5'000;
  {
    RequestLog log(file, limits);
    // With its newline a line takes 1001 bytes. Four make 4004 and a fifth would make 5005, over
    // 5000, so the file moves after every fourth line. 23 lines cause five moves, each replacing
    // the previous `.1`, which ends with 116 to 119 while 120 to 122 stay in the file.
    for (int i = 0; i < 23; ++i) log.AppendLine(std::to_string(100 + i) + std::string(997, 'x'));
  }
  // Lines 100..122 of 1000 bytes each (plus newline): four fit in a file.
  const auto older = ReadLines(file + ".1"), newer = ReadLines(file);
  ASSERT_EQ(older.size(), 4u);
  ASSERT_EQ(newer.size(), 3u);
  EXPECT_EQ(older.front().substr(0, 3), "116");
  EXPECT_EQ(newer.front().substr(0, 3), "120");
  EXPECT_EQ(newer.back().substr(0, 3), "122");
  // Reopening continues the size count of the file already there.
  {
    // The file already holds 3 × 1001 = 3003 bytes. The first new line brings it to 4003 and the
    // second would make 5003, so it moves before that one is written. A count restarted at zero
    // would leave all five lines in one file.
    RequestLog log(file, limits);
    log.AppendLine(std::string(999, 'z'));
    log.AppendLine(std::string(999, 'w'));
  }
  EXPECT_EQ(ReadLines(file).size(), 1u);
  EXPECT_EQ(ReadLines(file + ".1").size(), 4u);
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
  // 8 threads with 10 requests each must give 80 lines. Interleaved writes would spoil the count
  // or the parsing below.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  for (const auto& line : lines) EXPECT_EQ(json::parse(line)["path"], "/api/time/utctime");
}

}  // namespace
}  // namespace orq_server::test
