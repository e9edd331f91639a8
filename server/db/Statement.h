#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/db/DbLink.h"

namespace orq_server {

// One prepared statement of either engine. Values only ever reach SQL through Bind.
// Not thread-safe: use it while holding the DbConnection that prepared it.
class Statement {
 public:
  explicit Statement(std::unique_ptr<StatementImpl> impl) : impl_(std::move(impl)) {}

  // Parameters are numbered from 1 (`?1` in the SQL text).
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindDouble(int index, double value);
  Statement& BindNull(int index);
  // Binary data (file contents) as a BLOB / BYTEA.
  Statement& BindBlob(int index, std::string_view bytes);

  // Runs the statement on the first call, then advances to the next row; false when done.
  // Throws DbError on any database error.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Makes the statement ready for new bindings.
  void Reset();
  // Rows inserted, updated or deleted by the last run.
  std::int64_t Changes() const;

  std::string ColumnText(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  // BLOB (or text) bytes as they are.
  std::string ColumnBlob(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  std::unique_ptr<StatementImpl> impl_;
};

}  // namespace orq_server
