/*
 * Opens and configures one SQLite connection, turning SQLite failures into exceptions.
 */
#include "server/Db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace orq_server {

Db::Db(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite can hand back a handle even when opening fails, and it must be closed. The message is
    // copied first because it belongs to the handle.
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  // SQLite applies this per connection; ON DELETE CASCADE has no effect without it.
  Exec("PRAGMA foreign_keys = ON");
  Exec("PRAGMA journal_mode = WAL");
}

Db::~Db() { sqlite3_close(db_); }

Statement Db::Prepare(std::string_view sql) { return Statement(db_, sql); }

void Db::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sqlite exec: " + message);
  }
}

}  // namespace orq_server
