/*
 * Runs several servers on one database and checks that users are shared and that one-time actions
 * take effect once, whichever server gets the request. A target is made once and handed to each
 * server of a test. Threads meet at a latch so that their calls overlap. Race does this for
 * authenticated GET requests and returns the replies, which the tests then count or compare.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <latch>
#include <set>
#include <thread>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

// One database for several servers, as for processes behind a load balancer:
// a file for SQLite, the test's own schema on PostgreSQL.
std::string SharedTarget() {
  // Each call of DbTarget makes a new schema, so servers that are to share one must be given the
  // same returned string.
  if (std::getenv("ORQ_TEST_DB")) return TestServer::DbTarget();
  const std::string path = ::testing::TempDir() + "/orq-shared-" + std::to_string(getpid()) + ".db";
  // SQLite keeps its write-ahead log and shared memory in these companion files, so they go
  // together with the database. The path is the same for all tests of one process, and removing it
  // gives each an empty database.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  return path;
}

ServerOptions On(const std::string& target) {
  ServerOptions o = TestServer::HttpOptions();
  o.dbFile = target;
  return o;
}

// The same request sent at once through both servers, half each.
std::vector<std::string> Race(TestServer& a, TestServer& b, const std::string& token, const std::string& path,
                              int count = 8) {
  // Sized before the threads start, and each thread writes only its own element, so no lock is
  // needed.
  std::vector<std::string> replies(static_cast<std::size_t>(count));
  std::latch go(count);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      // Odd threads use `a` and even ones `b`: four each for the default count of 8.
      auto cli = (i % 2 ? a : b).Client();
      // Connected beforehand, so the requests really arrive together.
      cli->set_keep_alive(true);
      cli->Get("/api/time/utctime");
      // The latch opens when `count` threads have arrived, so every thread must get here or the
      // others wait forever.
      go.arrive_and_wait();
      auto res = cli->Get(path.c_str(), {{"Authorization", "Bearer " + token}});
      replies[static_cast<std::size_t>(i)] = res ? std::to_string(res->status) + " " + res->body : "no reply";
    });
  }
  for (auto& t : threads) t.join();
  return replies;
}

std::size_t CountOf(const std::vector<std::string>& replies, const std::string& reply) {
  return static_cast<std::size_t>(std::count(replies.begin(), replies.end(), reply));
}

TEST(SharedDatabaseTest, FourServersStartTogetherAndShareTheirUsers) {
  const std::string target = SharedTarget();
  std::vector<std::unique_ptr<TestServer>> servers(4);
  std::latch go(4);
  std::vector<std::thread> threads;
  for (auto& s : servers) {
    threads.emplace_back([&] {
      go.arrive_and_wait();
      // An exception that leaves a thread's function ends the whole test program. Caught here, it
      // becomes a failure and leaves the slot null, which the check after the joins stops on.
      try {
        s = std::make_unique<TestServer>(On(target));
      } catch (const std::exception& e) {
        ADD_FAILURE() << "server did not start: " << e.what();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& s : servers) ASSERT_TRUE(s);

  const json first = servers[0]->Login("device-shared");
  // Each step uses another server: login on 0, again on 3, the event through 2 and its count from
  // 1. The results must therefore come through the database, not one server's memory.
  EXPECT_EQ(servers[3]->Login("device-shared")["userId"], first["userId"]);
  auto res = servers[2]->Client()->Post("/api/analytic/log/eventbatch",
                                        {{"Authorization", "Bearer " + first["accessToken"].get<std::string>()}},
                                        R"([{"eventName":"elsewhere"}])", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << "a token from one server is good on another";
  EXPECT_EQ(servers[1]->server().StoredEvents().size(), 1u);
}

class SharedDatabaseRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const json login = a.Login("device-1");
    token = login["accessToken"];
    userId = login["userId"];
  }

  // Must stay declared before both servers, which are initialised from it in this order.
  std::string target = SharedTarget();
  TestServer a{On(target)};
  TestServer b{On(target)};
  std::string token, userId;
};

TEST_F(SharedDatabaseRaceTest, NewDeviceLoggingInEverywhereAtOnceIsOneUser) {
  std::set<std::string> users;
  std::latch go(8);
  std::vector<std::thread> threads;
  std::mutex m;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      go.arrive_and_wait();
      const json login = (i % 2 ? a : b).Login("device-new");
      std::lock_guard lock(m);
      users.insert(login.value("userId", ""));
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(users.size(), 1u);
  // A failed login has no `userId` and adds "". Eight failures would also make a set of one, so
  // this check rules them out.
  EXPECT_EQ(users.count(""), 0u);
}

TEST_F(SharedDatabaseRaceTest, SeasonRewardIsClaimedOnce) {
  // Each season can be claimed afresh, so the race is run four times.
  for (const std::string season : {"s1", "s2", "s3", "s4"}) {
    // The season has ended but can still be claimed, and the user is its only scorer, which puts
    // them in the range `1|1`.
    a.server().ApplySeed(R"({"seasons":[{"id":")" + season + R"(","endInSeconds":-60,"endClaimInSeconds":3600,
        "rewards":[{"topRange":"1|1","reward":"crown"}],"scores":{")" + userId + R"(":10}}]})");
    const auto replies = Race(a, b, token, "/api/leaderboardseason/claim/" + season);
    // One of the eight replies must be `200 1` and the other seven `200 0`; a lost connection
    // shows as "no reply" and fails the second count.
    EXPECT_EQ(CountOf(replies, "200 1"), 1u) << ::testing::PrintToString(replies);
    EXPECT_EQ(CountOf(replies, "200 0"), replies.size() - 1);
  }
}

TEST_F(SharedDatabaseRaceTest, MailIsUsedOnce) {
  a.server().ApplySeed(R"({"mails":[{"id":"welcome","title":"Hi","type":2,"reward":"coin:100"}]})");
  // The seed went in through `a` and the list is read through `b`. The id to use is taken from
  // that list.
  auto res = b.Client()->Get("/api/mail/all", {{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(res);
  const json mails = json::parse(res->body);
  ASSERT_EQ(mails.size(), 1u);
  const auto replies = Race(a, b, token, "/api/mail/use/" + mails[0]["id"].get<std::string>());
  EXPECT_EQ(CountOf(replies, "200 1"), 1u) << ::testing::PrintToString(replies);
  EXPECT_EQ(CountOf(replies, "200 2"), replies.size() - 1);
}

TEST_F(SharedDatabaseRaceTest, UserGetsOneInviteCode) {
  const auto replies = Race(a, b, token, "/api/user/inviteCode");
  EXPECT_EQ(std::set<std::string>(replies.begin(), replies.end()).size(), 1u) << ::testing::PrintToString(replies);
  // Eight identical errors would also pass as one distinct reply, so the status is checked as
  // well.
  EXPECT_EQ(replies[0].rfind("200 ", 0), 0u);
}

}  // namespace
}  // namespace orq_server::test
