/*
 * Runs SQL on SQLite behind the same statement and link interfaces as the other engine. SqliteLink
 * owns the database handle and compiles a new statement on each Prepare, without a cache. Bound
 * values go straight into the compiled statement, Step fetches one row at a time, and the getters
 * read the current row from SQLite. Statements borrow the handle, so they must be destroyed before
 * the link.
 */
#include "server/db/Sqlite.h"

#include <sqlite3.h>

#include "server/db/DbError.h"

namespace orq_server {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed because a string_view need not end in NUL. With no tail pointer, SQL
  // after the first statement is silently left out.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  Check(rc, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text now, so the caller's buffer may go away before
  // Step.
  Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), "bind");
}

void SqliteStatement::Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value), "bind"); }

void SqliteStatement::BindDouble(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value), "bind");
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  Check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), "bind");
}

void SqliteStatement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index), "bind"); }

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Check(rc, "step");
  return false;
}

void SqliteStatement::Reset() {
  // The return code repeats an error that Step has already reported, so it is not checked.
  // Resetting alone would keep the old bindings, hence the second call.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// The count belongs to the connection, not to this statement: read it before another statement
// changes rows.
std::int64_t SqliteStatement::Changes() const { return sqlite3_changes64(db_); }

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // The size is asked for after the text, because fetching the text may convert the value and
  // change its length.
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::ColumnBlob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void SqliteStatement::Check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw DbError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
}

SqliteLink::SqliteLink(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  // SQLite usually sets the handle even when opening fails, so the message is copied from it and
  // the handle is then closed.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DbError("cannot open database " + path + ": " + message);
  }
  // Waits up to 5000 ms for a lock held elsewhere before a call fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // Foreign key enforcement is a per-connection setting, so it is switched on at each open.
  Exec("PRAGMA foreign_keys = ON");
  Exec("PRAGMA journal_mode = WAL");
}

// sqlite3_close refuses to close while prepared statements still exist.
SqliteLink::~SqliteLink() { sqlite3_close(db_); }

std::unique_ptr<StatementImpl> SqliteLink::Prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(db_, sql);
}

void SqliteLink::Exec(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The text is copied first, because SQLite allocated it and it must be released with
    // sqlite3_free.
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DbError("sqlite exec: " + message);
  }
}

}  // namespace orq_server
