/*
 * Opens and configures one SQLite connection, hands out statements compiled on it and runs plain
 * SQL directly. The statements borrow the handle and must be gone before the link closes it.
 */
#include "server/db/SqliteLink.h"

#include <sqlite3.h>

#include "server/db/DbError.h"
#include "server/db/SqliteStatement.h"

namespace orq_server {

SqliteLink::SqliteLink(const std::string& path) {
  // FULLMUTEX makes SQLite serialize calls on this handle, so threads can share it at the API
  // level.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DbError("cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA foreign_keys = ON");
  Exec("PRAGMA journal_mode = WAL");
}

SqliteLink::~SqliteLink() { sqlite3_close(db_); }

std::unique_ptr<StatementImpl> SqliteLink::Prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(db_, sql);
}

void SqliteLink::Exec(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DbError("sqlite exec: " + message);
  }
}

}  // namespace orq_server
