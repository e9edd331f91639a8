#pragma once

#include <string>
#include <unordered_map>

#include "server/db/DbLink.h"

struct pg_conn;
struct pg_result;

namespace orq_server {

// One PostgreSQL connection. Each SQL text is prepared once per connection
// and reused by name; `?N` placeholders become `$N`.
class PgLink : public DbLink {
 public:
  // A postgresql:// URI (libpq syntax); throws DbError if it cannot connect.
  explicit PgLink(const std::string& uri);
  ~PgLink() override;
  PgLink(const PgLink&) = delete;
  PgLink& operator=(const PgLink&) = delete;

  std::unique_ptr<StatementImpl> Prepare(std::string_view sql) override;
  void Exec(std::string_view sql) override;
  void Append(std::string_view table, std::string_view columns, int columnCount,
              const std::vector<std::string>& values) override;
  bool Healthy() const override;

  // `?N` -> `$N` and bare `?` -> the next number, outside quoted text;
  // `count` becomes the highest number used.
  static std::string NumberedPlaceholders(std::string_view sql, int& count);
  // Throws DbError unless `result` succeeded; frees it then. Serialization
  // failures and deadlocks are marked retryable.
  static void Check(pg_conn* conn, pg_result* result, const char* what);

 private:
  struct Prepared {
    std::string name;
    int paramCount = 0;
  };

  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, Prepared> prepared_;
};

}  // namespace orq_server
