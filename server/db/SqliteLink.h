#pragma once

#include <string>

#include "server/db/DbLink.h"

struct sqlite3;

namespace orq_server {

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
  bool Healthy() const override { return true; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace orq_server
