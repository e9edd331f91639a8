#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "server/db/DbLink.h"

struct pg_conn;
struct pg_result;

namespace orq_server {

// A statement prepared on a PostgreSQL connection. Parameters travel apart
// from the text (text format, bytea as binary); results come back as text.
class PgStatement : public StatementImpl {
 public:
  PgStatement(pg_conn* conn, std::string name, int paramCount);
  ~PgStatement() override;
  PgStatement(const PgStatement&) = delete;
  PgStatement& operator=(const PgStatement&) = delete;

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
  struct Param {
    std::string value;
    bool null = true;
    bool binary = false;
  };
  Param& At(int index);
  void Execute();
  const char* Value(int column) const;

  pg_conn* conn_;
  std::string name_;
  std::vector<Param> params_;
  pg_result* result_ = nullptr;
  int row_ = -1;
};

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
