/*
 * Checks how login tokens are issued, found, expired and stored. Two tests drive a TokenStore
 * directly, with a clock that reads a local variable, so time moves just when the test adds to it.
 * The other two log in through a whole server on a SQLite file, because what they check must
 * outlive the server object.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <cstdio>

#include "TestServer.h"
#include "server/Crypto.h"
#include "server/db/Db.h"
#include "server/stores/TokenStore.h"

namespace orq_server {
namespace {

using namespace std::chrono;

TEST(TokenStoreTest, TokenExpiresAfterItsLifetime) {
  Db db(test::TestServer::DbTarget());
  system_clock::time_point now = system_clock::now();
  TokenStore tokens(db, [&] { return now; });
  const std::string token = tokens.Issue({"user", "app", "device"}, seconds(60));
  now += seconds(59);
  auto session = tokens.Find(token);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->userId, "user");
  EXPECT_EQ(session->deviceId, "device");
  // 59 s plus 1 s lands exactly on the 60 s lifetime, and the token must already be gone by then.
  now += seconds(1);
  EXPECT_FALSE(tokens.Find(token));
}

TEST(TokenStoreTest, DeviceKeepsOnlyItsNewestTokens) {
  Db db(test::TestServer::DbTarget());
  system_clock::time_point now = system_clock::now();
  TokenStore tokens(db, [&] { return now; });
  std::vector<std::string> issued;
  for (int i = 0; i < TokenStore::kMaxTokensPerDevice + 2; ++i) {
    issued.push_back(tokens.Issue({"user", "app", "device"}, hours(1)));
    // Keeps any two issue times apart, so it is clear which tokens are the oldest.
    now += milliseconds(1);
  }
  const std::string otherDevice = tokens.Issue({"user-2", "app", "device-2"}, hours(1));
  // The loop issued two more than the limit, so exactly the first two must have dropped out.
  EXPECT_FALSE(tokens.Find(issued[0]));
  EXPECT_FALSE(tokens.Find(issued[1]));
  for (std::size_t i = 2; i < issued.size(); ++i) EXPECT_TRUE(tokens.Find(issued[i])) << i;
  EXPECT_TRUE(tokens.Find(otherDevice));
}

TEST(TokenStoreTest, DatabaseHoldsOnlyTheHashOfTheToken) {
  const std::string path = ::testing::TempDir() + "/orq-tokens.db";
  // Rows left by an earlier run would break the count of one below.
  std::remove(path.c_str());
  std::string token;
  {
    ServerOptions options = test::TestServer::HttpOptions();
    options.dbFile = path;
    test::TestServer ts(options);
    token = ts.LoginToken();
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT * FROM tokens", -1, &st, nullptr), SQLITE_OK);
  int rows = 0;
  bool hashFound = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // SQLite returns a null pointer for an SQL NULL, which must not reach the std::string
      // constructor.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      const std::string value = text ? text : "";
      EXPECT_EQ(value.find(token), std::string::npos);
      hashFound = hashFound || value == Crypto::Sha256Hex(token);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(hashFound);
}

TEST(TokenStoreTest, TokenSurvivesARestartOnAFileDatabase) {
  const std::string path = ::testing::TempDir() + "/orq-restart.db";
  std::remove(path.c_str());
  ServerOptions options = test::TestServer::HttpOptions();
  options.dbFile = path;
  std::string token;
  {
    test::TestServer ts(options);
    token = ts.LoginToken();
  }
  // Nobody logs in to this second server, so it can know the token just from the file.
  test::TestServer ts(options);
  auto res = ts.Client()->Post("/api/analytic/log/eventbatch", {{"Authorization", "Bearer " + token}},
                               R"([{"eventName":"after_restart"}])", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  ASSERT_EQ(ts.server().StoredEvents().size(), 1u);
}

}  // namespace
}  // namespace orq_server
