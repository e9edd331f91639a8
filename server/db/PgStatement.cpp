/*
 * Runs a named prepared statement and reads its rows. The Bind calls store parameters as strings,
 * the first Step sends them all and keeps the complete result, and later steps just move the row
 * index that the column readers use. Reset must come before the statement can run with new values.
 */
#include "server/db/PgStatement.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

#include "server/db/DbError.h"
#include "server/db/PgLink.h"

namespace orq_server {
namespace {

constexpr Oid kByteaOid = 17;

}  // namespace

PgStatement::PgStatement(pg_conn* conn, std::string name, int paramCount)
    : conn_(conn), name_(std::move(name)), params_(static_cast<std::size_t>(paramCount)) {}

PgStatement::~PgStatement() { PQclear(result_); }

// Parameter numbers start at 1, as in $1, while the vector starts at 0.
PgStatement::Param& PgStatement::At(int index) {
  if (index < 1 || index > static_cast<int>(params_.size())) {
    throw DbError("postgresql bind: parameter " + std::to_string(index) + " out of range");
  }
  return params_[static_cast<std::size_t>(index - 1)];
}

void PgStatement::Bind(int index, std::string_view text) {
  // libpq would cut the text there without a word.
  if (text.find('\0') != std::string_view::npos) throw DbError("postgresql bind: text with a NUL byte");
  At(index) = {std::string(text), false, false};
}

void PgStatement::Bind(int index, std::int64_t value) { At(index) = {std::to_string(value), false, false}; }

void PgStatement::BindDouble(int index, double value) {
  // 17 significant digits are enough for a double to come back exactly the same, and the longest
  // such text fits in 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  At(index) = {text, false, false};
}

void PgStatement::BindNull(int index) { At(index) = {}; }

void PgStatement::BindBlob(int index, std::string_view bytes) { At(index) = {std::string(bytes), false, true}; }

// The pointers refer to the strings in params_, which stay untouched during the call. Lengths
// matter just for binary parameters, as libpq reads text up to its NUL. If Check throws, result_
// stays null.
void PgStatement::Execute() {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const auto& p : params_) {
    values.push_back(p.null ? nullptr : p.value.c_str());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  PGresult* result = PQexecPrepared(conn_, name_.c_str(), static_cast<int>(params_.size()), values.data(),
                                    lengths.data(), formats.data(), 0);
  PgLink::Check(conn_, result, "step");
  result_ = result;
}

bool PgStatement::Step() {
  if (!result_) Execute();
  // The index starts at -1, so two rows give true, true, false. An INSERT without RETURNING has no
  // rows and gives false at once, though it has run.
  ++row_;
  return row_ < PQntuples(result_);
}

void PgStatement::Reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  // Bindings are dropped as well, so a parameter not bound again is sent as NULL.
  for (auto& p : params_) p = {};
}

std::int64_t PgStatement::Changes() const {
  // PQcmdTuples gives an empty string for commands without a row count, which converts to 0.
  return result_ ? std::strtoll(PQcmdTuples(result_), nullptr, 10) : 0;
}

// Null stands for an SQL NULL and also for a missing row or column, so the readers return an empty
// string or zero for all of these.
const char* PgStatement::Value(int column) const {
  if (!result_ || row_ < 0 || row_ >= PQntuples(result_) || column < 0 || column >= PQnfields(result_)) {
    return nullptr;
  }
  return PQgetisnull(result_, row_, column) ? nullptr : PQgetvalue(result_, row_, column);
}

std::string PgStatement::ColumnText(int column) const {
  const char* v = Value(column);
  return v ? std::string(v, static_cast<std::size_t>(PQgetlength(result_, row_, column))) : std::string();
}

std::int64_t PgStatement::ColumnInt64(int column) const {
  const char* v = Value(column);
  return v ? std::strtoll(v, nullptr, 10) : 0;
}

double PgStatement::ColumnDouble(int column) const {
  const char* v = Value(column);
  return v ? std::strtod(v, nullptr) : 0.0;
}

std::string PgStatement::ColumnBlob(int column) const {
  const char* v = Value(column);
  if (!v) return {};
  // Bytea arrives as escaped text and must be decoded; other column types are returned as they
  // came.
  if (PQftype(result_, column) != kByteaOid) return ColumnText(column);
  std::size_t size = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
  if (!bytes) throw DbError("postgresql: cannot decode bytea");
  std::string out(reinterpret_cast<const char*>(bytes), size);
  PQfreemem(bytes);
  return out;
}

bool PgStatement::ColumnIsNull(int column) const { return Value(column) == nullptr; }

}  // namespace orq_server
