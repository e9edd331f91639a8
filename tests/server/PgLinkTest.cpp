/*
 * Checks the rewriting of SQLite's `?` and `?N` placeholders into PostgreSQL's `$N`, together with
 * the parameter count handed back.
 */
#include <gtest/gtest.h>

#include "server/db/Postgres.h"

namespace orq_server {
namespace {

TEST(PgLinkTest, PlaceholdersAreNumberedAsSqliteNumbersThem) {
  struct Case {
    const char* sql;
    const char* expected;
    int count;
  };
  // The count is the highest number used, not how many placeholders appear: `?3`, `?3`, `?1` gives
  // 3. A bare `?` takes the next number, so after `?2` it becomes `$3`.
  const Case cases[] = {
      {"SELECT 1", "SELECT 1", 0},
      {"a = ?1 AND b = ?2", "a = $1 AND b = $2", 2},
      {"SET x = ?3, y = ?3 WHERE z = ?1", "SET x = $3, y = $3 WHERE z = $1", 3},
      {"VALUES (?, ?)", "VALUES ($1, $2)", 2},
      {"?2 OR ?", "$2 OR $3", 3},
      {"x = '?' AND y = ?1", "x = '?' AND y = $1", 1},
      {"x = 'it''s ?' AND \"odd?\" = ?12", "x = 'it''s ?' AND \"odd?\" = $12", 12},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that a call which leaves the count unset fails even where 0 is expected.
    int count = -1;
    EXPECT_EQ(PgLink::NumberedPlaceholders(c.sql, count), c.expected) << c.sql;
    EXPECT_EQ(count, c.count) << c.sql;
  }
}

}  // namespace
}  // namespace orq_server
