/*
 * Declares the SQLite statement, which owns its compiled form and borrows the database handle.
 * Bindings last until Reset, and columns are read only after Step has returned true.
 */
#pragma once

#include "server/db/DbLink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orq_server {

// A prepared SQLite statement.
class SqliteStatement : public StatementImpl {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement() override;
  // Copying is ruled out because the destructor finalizes stmt_.
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void BindDouble(int index, double value) override;
  void BindNull(int index) override;
  void BindBlob(int index, std::string_view bytes) override;

  bool Step() override;
  void Reset() override;
  // Counts for the whole connection, so another statement's changes replace the number.
  std::int64_t Changes() const override;

  std::string ColumnText(int column) const override;
  std::int64_t ColumnInt64(int column) const override;
  double ColumnDouble(int column) const override;
  std::string ColumnBlob(int column) const override;
  bool ColumnIsNull(int column) const override;

 private:
  void Check(int rc, const char* what) const;

  sqlite3* db_;
  // Stays null when compiling fails or the SQL is empty; finalizing null does nothing.
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace orq_server
