#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "server/Statement.h"

struct sqlite3;

namespace orq_server {

// The one SQLite connection of the server. Every store takes the lock for the
// whole of one operation (several statements or a transaction), then prepares
// its statements under it.
class Db {
 public:
  // ":memory:" (the default) or a file path; throws if it cannot be opened.
  explicit Db(const std::string& path = ":memory:");
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  // The caller must hold Lock().
  Statement Prepare(std::string_view sql);
  // Fixed schema or transaction text only; never request data.
  void Exec(const char* sql);

  // BEGIN IMMEDIATE ... COMMIT, rolled back when `body` throws. The caller must hold Lock().
  template <class F>
  void Transaction(F&& body) {
    Exec("BEGIN IMMEDIATE");
    try {
      body();
    } catch (...) {
      Exec("ROLLBACK");
      throw;
    }
    Exec("COMMIT");
  }

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace orq_server
