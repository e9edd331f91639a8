/*
 * Loads many rows through multi-row INSERT statements, for engines that do not override Append
 * with something faster. The values are split into groups of whole rows, and the statement for a
 * full group is prepared once and run again.
 */
#include "server/db/DbLink.h"

#include <algorithm>

#include "server/db/DbError.h"

namespace orq_server {

void DbLink::Append(std::string_view table, std::string_view columns, int columnCount,
                    const std::vector<std::string>& values) {
  if (columnCount <= 0 || values.size() % static_cast<std::size_t>(columnCount) != 0) {
    throw DbError("append: values do not fill whole rows");
  }
  // Up to 999 bound values per statement (SQLite's oldest limit); one text for all full groups.
  const std::size_t perRow = static_cast<std::size_t>(columnCount);
  // With 4 columns this gives 249 rows, so 600 rows go in as 249, 249 and 102. A table wider than
  // 999 columns still gets one row per statement.
  const std::size_t rowsPerInsert = std::max<std::size_t>(1, 999 / perRow);
  const std::size_t rows = values.size() / perRow;
  auto text = [&](std::size_t n) {
    std::string sql = "INSERT INTO " + std::string(table) + " (" + std::string(columns) + ") VALUES ";
    for (std::size_t r = 0; r < n; ++r) {
      sql += r ? ",(" : "(";
      for (std::size_t c = 0; c < perRow; ++c) sql += c ? ",?" : "?";
      sql += ')';
    }
    return sql;
  };
  std::unique_ptr<StatementImpl> full;
  for (std::size_t first = 0; first < rows; first += rowsPerInsert) {
    const std::size_t n = std::min(rowsPerInsert, rows - first);
    std::unique_ptr<StatementImpl> partial;
    StatementImpl* insert = nullptr;
    if (n == rowsPerInsert) {
      if (!full) full = Prepare(text(n));
      insert = full.get();
      // A statement that has been stepped must be reset before it takes the next group's values.
      insert->Reset();
    } else {
      partial = Prepare(text(n));
      insert = partial.get();
    }
    for (std::size_t i = 0; i < n * perRow; ++i) insert->Bind(static_cast<int>(i + 1), values[first * perRow + i]);
    while (insert->Step()) {
    }
  }
}

}  // namespace orq_server
