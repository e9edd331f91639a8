#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orq_server {

// One prepared SQLite statement. Values only ever reach SQL through Bind.
// Not thread-safe: use it while holding the lock of its Db.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindDouble(int index, double value);
  Statement& BindNull(int index);
  // Binary data (file contents) as a BLOB.
  Statement& BindBlob(int index, std::string_view bytes);

  // Advances to the next row; false when done. Throws on any SQLite error.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Makes the statement ready for new bindings.
  void Reset();

  std::string ColumnText(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  // BLOB (or text) bytes as they are.
  std::string ColumnBlob(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  void Check(int rc, const char* what) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace orq_server
