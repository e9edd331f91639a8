/*
 * Declares the PostgreSQL side of StatementImpl, which holds its parameters and its result between
 * calls. It borrows the connection and refers to the prepared statement by name, so it must not
 * outlive the link that made it.
 */
#pragma once

#include <string>
#include <vector>

#include "server/db/DbLink.h"

// Declared here so that users of this header do not need libpq's own.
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
    // A parameter that was never bound is therefore sent as NULL.
    bool null = true;
    bool binary = false;
  };
  Param& At(int index);
  void Execute();
  const char* Value(int column) const;

  pg_conn* conn_;
  std::string name_;
  std::vector<Param> params_;
  // Null until the statement has run, which is how Step knows to execute; owned here and freed by
  // Reset or the destructor.
  pg_result* result_ = nullptr;
  int row_ = -1;
};

}  // namespace orq_server
