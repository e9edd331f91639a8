/*
 * Declares the SQLite side of the database layer: a link that owns the connection handle and
 * statements that use it. A caller gets a statement from Prepare, binds, steps and reads columns,
 * then resets it to run again.
 */
#pragma once

#include <string>

#include "server/db/DbLink.h"

// Forward declarations keep sqlite3.h out of the files that include this one.
struct sqlite3;
struct sqlite3_stmt;

namespace orq_server {

// A prepared SQLite statement.
class SqliteStatement : public StatementImpl {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement() override;
  // Not copyable, since two copies would finalize the same compiled statement.
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void BindDouble(int index, double value) override;
  void BindNull(int index) override;
  void BindBlob(int index, std::string_view bytes) override;

  bool Step() override;
  void Reset() override;
  std::int64_t Changes() const override;

  std::string ColumnText(int column) const override;
  std::int64_t ColumnInt64(int column) const override;
  double ColumnDouble(int column) const override;
  std::string ColumnBlob(int column) const override;
  bool ColumnIsNull(int column) const override;

 private:
  // Throws DbError unless rc is SQLITE_OK; Step must sort out SQLITE_ROW and SQLITE_DONE before
  // calling it.
  void Check(int rc, const char* what) const;

  // Borrowed from the link, and used for error texts and the change count.
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The one SQLite connection of a server (SQLite serializes writers anyway).
class SqliteLink : public DbLink {
 public:
  // ":memory:" or a file path; throws DbError if it cannot be opened.
  explicit SqliteLink(const std::string& path);
  ~SqliteLink() override;
  SqliteLink(const SqliteLink&) = delete;
  SqliteLink& operator=(const SqliteLink&) = delete;

  std::unique_ptr<StatementImpl> Prepare(std::string_view sql) override;
  void Exec(std::string_view sql) override;
  // There is no server connection that could drop, so the link always reports itself usable.
  bool Healthy() const override { return true; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace orq_server
