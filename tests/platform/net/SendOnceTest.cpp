// A request whose reused connection drops before any reply must not reach the server twice.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"
#include "tests/platform/net/DroppingServer.h"

namespace plat {
namespace {

using namespace std::chrono_literals;

HttpResponse RunOnMainClient(HttpClient& client, HttpRequest req) {
  std::optional<HttpResponse> got;
  client.Send(std::move(req), [&](const HttpResponse& r) { got = r; });
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!got && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(got) << "no reply";
  return got.value_or(HttpResponse{});
}

HttpRequest Post(const std::string& url) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body = R"({"score":10})";
  r.headers = {{"Content-Type", "application/json"}};
  return r;
}

class SendOnceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
};

TEST_F(SendOnceTest, MainClientReusesTheConnectionButNeverSendsTwice) {
  test::DroppingServer server(3);
  HttpClient client;
  HttpRequest get;
  get.url = server.Url("/hello");
  EXPECT_EQ(RunOnMainClient(client, get).status, 200);
  EXPECT_EQ(RunOnMainClient(client, Post(server.Url("/api/leaderboard/update"))).status, 200);
  EXPECT_EQ(RunOnMainClient(client, Post(server.Url("/api/leaderboard/update"))).status, 200);
  EXPECT_EQ(server.connections(), 1) << "POSTs keep using the open connection";

  // The fourth request on that connection is read and the connection closed.
  HttpResponse dropped = RunOnMainClient(client, Post(server.Url("/api/login")));
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(dropped.error, CurlSendOnce::kError);
  EXPECT_EQ(server.Count("POST /api/login"), 1) << "sent again on a fresh connection";
  EXPECT_EQ(server.Count("POST /api/leaderboard/update"), 2);

  // The next call is the caller's own choice and goes out normally.
  EXPECT_EQ(RunOnMainClient(client, Post(server.Url("/api/login"))).status, 200);
  EXPECT_EQ(server.Count("POST /api/login"), 2);
}

TEST_F(SendOnceTest, BlockingClientFollowsARedirectButNeverSendsTwice) {
  // The redirect reuses the connection, whose second request is dropped.
  test::DroppingServer server(1);
  HttpRequest get;
  get.url = server.Url("/redirect");
  HttpResponse r = HttpClient::SendBlocking(get);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, CurlSendOnce::kError);
  EXPECT_EQ(server.Count("GET /redirect"), 1);
  EXPECT_EQ(server.Count("GET /target"), 1) << "sent again on a fresh connection";

  // A redirect is a reply, so following it on the same connection is not a re-send.
  test::DroppingServer keeps(2);
  get.url = keeps.Url("/redirect");
  HttpResponse ok = HttpClient::SendBlocking(get);
  EXPECT_EQ(ok.status, 200) << ok.error;
  EXPECT_EQ(keeps.requests().size(), 2u);
  EXPECT_EQ(keeps.connections(), 1);
}

}  // namespace
}  // namespace plat
