/*
 * Exercises the blocking client against a loopback server: connection reuse across threads,
 * aborting a send in flight, and refusing to send after shutdown. The server's record of seen
 * requests serves both to time the abort and to prove what did or did not arrive.
 */
#include "platform/net/BlockingHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/system/Log.h"
#include "tests/platform/net/TestServer.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class BlockingHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  // Gives up after 5 s. The assertion leaves only this helper, so a caller carries on after a
  // failure.
  void WaitUntilSeen(size_t n) {
    auto until = Clock::now() + 5s;
    while (server.seen().size() < n && Clock::now() < until) std::this_thread::sleep_for(2ms);
    ASSERT_GE(server.seen().size(), n);
  }
  test::TestServer server;
  BlockingHttpClient client;
};

// Each send runs on a thread of its own, as the pool's do: they still reuse one connection.
TEST_F(BlockingHttpClientTest, SendsFromSeveralThreadsShareOneConnection) {
  HttpRequest hello;
  hello.url = server.Url("/hello");
  for (int i = 0; i < 3; ++i) {
    // Joining at once keeps the sends one after another, each on a new thread.
    std::thread([&] { EXPECT_EQ(client.Send(hello).status, 200); }).join();
  }
  std::set<int> ports;
  // Each connection has its own client port, so one distinct port means one connection.
  for (const auto& seen : server.seen()) ports.insert(seen.remotePort);
  EXPECT_EQ(ports.size(), 1u);
}

struct AbortCase {
  const char* name;
  std::function<void(BlockingHttpClient&, const CancelToken&)> abort;
};

class BlockingAbortTest : public BlockingHttpClientTest, public ::testing::WithParamInterface<AbortCase> {};

// The server would answer after 3 s; the send must give up within a second of the abort.
TEST_P(BlockingAbortTest, SlowSendInFlightEndsWithinASecond) {
  HttpRequest slow;
  slow.url = server.Url("/slow");
  slow.cancel = CancelToken::New();
  HttpResponse got;
  // A value no reply gives, so the 0 expected below must come from the send.
  got.status = -1;
  std::thread sender([&] { got = client.Send(slow); });
  // Aborting before the request arrives would test a send that never started.
  WaitUntilSeen(1);
  const auto start = Clock::now();
  GetParam().abort(client, slow.cancel);
  sender.join();
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.error, "aborted");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BlockingAbortTest,
    ::testing::Values(AbortCase{"itsToken", [](BlockingHttpClient&, const CancelToken& t) { t.Cancel(); }},
                      AbortCase{"clientShutdown", [](BlockingHttpClient& c, const CancelToken&) { c.Shutdown(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockingHttpClientTest, AfterShutdownNothingLeaves) {
  client.Shutdown();
  HttpRequest hello;
  hello.url = server.Url("/hello");
  EXPECT_EQ(client.Send(hello).error, "aborted");
  HttpRequest cancelled = hello;
  cancelled.cancel = CancelToken::New();
  cancelled.cancel.Cancel();
  // A second client, not shut down, so that only the cancelled token can stop this send.
  BlockingHttpClient other;
  EXPECT_EQ(other.Send(cancelled).status, 0);
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
}  // namespace plat
