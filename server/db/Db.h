#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/db/DbConnection.h"

namespace orq_server {

// The server's database: SQLite (a file or ":memory:", one connection) or
// PostgreSQL (a postgresql:// URI, a small pool so workers run in parallel and
// several server processes can share it). Stores take a connection for the
// whole of one operation and prepare their statements on it.
class Db {
 public:
  enum class Engine { Sqlite, Postgres };

  // ":memory:" (the default), a file path, or a postgresql:// / postgres:// URI;
  // throws DbError if it cannot be opened.
  explicit Db(const std::string& target = ":memory:");
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  static bool IsPostgresUri(std::string_view target);
  Engine engine() const { return engine_; }

  // Waits for a free connection.
  [[nodiscard]] DbConnection Connect();

  // Column types that differ between the engines, for schema text.
  std::string IdColumn() const;  // an auto-numbered BIGINT primary key
  std::string BlobType() const;
  // Runs CREATE ... IF NOT EXISTS statements in one transaction; on PostgreSQL
  // under an advisory lock, so processes starting together do not collide.
  void CreateSchema(const std::vector<std::string>& statements);

 private:
  friend class DbConnection;
  std::unique_ptr<DbLink> Open() const;
  void Release(std::unique_ptr<DbLink> link);

  std::string target_;
  Engine engine_;
  std::size_t maxLinks_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<DbLink>> idle_;
  std::size_t open_ = 0;
};

}  // namespace orq_server
