#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestServer.h"
#include "server/db/Db.h"
#include "server/db/DbError.h"

namespace orq_server::test {
namespace {

// Bulk appends (COPY on PostgreSQL): every row arrives whole, whatever its text,
// across the statement groups a multi-row INSERT is cut into.
TEST(DbAppendTest, EveryRowArrivesWithItsTextUnchanged) {
  Db db(TestServer::DbTarget());
  db.CreateSchema({"CREATE TABLE IF NOT EXISTS appended (n BIGINT NOT NULL, label TEXT NOT NULL)"});
  const std::vector<std::string> awkward = {"", "tab\there", "line\nbreak\r\n", "back\\slash", "\\N", "ünï", "a,b"};
  std::vector<std::string> values;
  const int rows = 1234;  // more than one group of 499 two-value rows, and a part group
  for (int i = 0; i < rows; ++i) {
    values.push_back(std::to_string(i));
    values.push_back(awkward[static_cast<std::size_t>(i) % awkward.size()] + std::to_string(i));
  }
  auto sql = db.Connect();
  sql.Transaction([&] { sql.Append("appended", "n, label", 2, values); });

  auto st = sql.Prepare("SELECT n, label FROM appended ORDER BY n");
  int seen = 0;
  while (st.Step()) {
    ASSERT_EQ(st.ColumnInt64(0), seen);
    EXPECT_EQ(st.ColumnText(1), values[static_cast<std::size_t>(seen) * 2 + 1]) << seen;
    ++seen;
  }
  EXPECT_EQ(seen, rows);
  EXPECT_THROW(sql.Append("appended", "n, label", 2, {"1"}), DbError);
}

}  // namespace
}  // namespace orq_server::test
