/*
 * Runs SQL on PostgreSQL through libpq. PgLink opens the connection, rewrites placeholders and
 * prepares each distinct SQL text under a name; the PgStatement it hands out keeps bound values on
 * the client until the first Step sends them with that name. The whole result is then held in
 * memory, and Step only moves a row index that the column getters read. Failed results end in
 * PgLink::Check, which frees them and throws DbError. Statements borrow the link's connection, so
 * they must not be stepped after the link is gone.
 */
#include "server/db/Postgres.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "server/db/DbError.h"

namespace orq_server {

namespace {

// PostgreSQL's built-in type OID for bytea; ColumnBlob uses it to pick the values that need
// decoding.
constexpr Oid kByteaOid = 17;

}  // namespace

// Each parameter starts out as NULL, so one that is never bound is sent as NULL instead of being
// rejected.
PgStatement::PgStatement(pg_conn* conn, std::string name, int paramCount)
    : conn_(conn), name_(std::move(name)), params_(static_cast<std::size_t>(paramCount)) {}

PgStatement::~PgStatement() { PQclear(result_); }

// Parameter numbers start at 1: with two parameters, 1 and 2 map to slots 0 and 1, while 0 and 3
// throw.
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

// The number travels as decimal text. Prepare declares no parameter types, so the server reads it
// as the type it inferred from the SQL.
void PgStatement::Bind(int index, std::int64_t value) { At(index) = {std::to_string(value), false, false}; }

void PgStatement::BindDouble(int index, double value) {
  char text[32];
  // 17 significant digits bring back the same double; 0.1 goes out as 0.10000000000000001. The
  // longest finite value takes 24 characters, so 32 are enough.
  std::snprintf(text, sizeof text, "%.17g", value);
  At(index) = {text, false, false};
}

void PgStatement::BindNull(int index) { At(index) = {}; }

// The binary flag makes libpq send the raw bytes by length, so NUL bytes survive and no bytea
// escaping is needed.
void PgStatement::BindBlob(int index, std::string_view bytes) { At(index) = {std::string(bytes), false, true}; }

void PgStatement::Execute() {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const auto& p : params_) {
    // A null pointer is how libpq marks SQL NULL. An empty string still has a non-null pointer, so
    // the two stay distinct.
    values.push_back(p.null ? nullptr : p.value.c_str());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  // The final 0 asks for results as text, which is why the numeric getters parse strings.
  PGresult* result = PQexecPrepared(conn_, name_.c_str(), static_cast<int>(params_.size()), values.data(),
                                    lengths.data(), formats.data(), 0);
  // Check throws before result_ is set, so after a failure the statement still counts as not
  // executed.
  PgLink::Check(conn_, result, "step");
  result_ = result;
}

// With two rows, row_ goes from -1 to 0 and 1 (true), then 2 (false). A command without rows
// executes and returns false at once. Calls after the end stay false; only Reset lets the
// statement execute again.
bool PgStatement::Step() {
  if (!result_) Execute();
  ++row_;
  return row_ < PQntuples(result_);
}

// Bindings return to NULL as well, so each run has to bind all its values again.
void PgStatement::Reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  for (auto& p : params_) p = {};
}

std::int64_t PgStatement::Changes() const {
  // PQcmdTuples returns an empty string for commands that count no rows, and that parses as 0.
  return result_ ? std::strtoll(PQcmdTuples(result_), nullptr, 10) : 0;
}

// Gives null for SQL NULL, but also before the first Step, past the last row or for a column
// outside the result; the getters turn all of these into empty or zero. The pointer belongs to
// result_ and ends with it.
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
  // Other types already arrive as their own text. A bytea arrives encoded, for instance \x4142 for
  // the two bytes AB, and is decoded below.
  if (PQftype(result_, column) != kByteaOid) return ColumnText(column);
  std::size_t size = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
  if (!bytes) throw DbError("postgresql: cannot decode bytea");
  std::string out(reinterpret_cast<const char*>(bytes), size);
  PQfreemem(bytes);
  return out;
}

bool PgStatement::ColumnIsNull(int column) const { return Value(column) == nullptr; }

namespace {

// "relation already exists, skipping" and the like would go to stderr.
void IgnoreNotice(void*, const char*) {}

}  // namespace

PgLink::PgLink(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
  // libpq returns a connection object even when connecting fails, and it holds the error text. The
  // text is therefore copied before PQfinish frees it; a null object means no memory.
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    throw DbError("cannot open database " + uri + ": " + message);
  }
  PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
}

PgLink::~PgLink() { PQfinish(conn_); }

// Scans once and copies quoted text unchanged. A doubled quote, as in 'it''s', closes and at once
// reopens the quoting. Example: "?2, ?, ?1" becomes "$2, $3, $1" with count 3, because a bare mark
// continues after the highest number so far.
std::string PgLink::NumberedPlaceholders(std::string_view sql, int& count) {
  std::string out;
  out.reserve(sql.size() + 8);
  count = 0;
  int next = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
      out.push_back(c);
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out.push_back(c);
      continue;
    }
    if (c != '?') {
      out.push_back(c);
      continue;
    }
    int number = 0;
    std::size_t j = i + 1;
    while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) number = number * 10 + (sql[j++] - '0');
    if (j == i + 1) number = ++next;
    next = std::max(next, number);
    count = std::max(count, number);
    out += '$' + std::to_string(number);
    // Stops on the last digit, so the loop's increment lands on the character after the
    // placeholder.
    i = j - 1;
  }
  return out;
}

void PgLink::Check(pg_conn* conn, pg_result* result, const char* what) {
  const ExecStatusType status = PQresultStatus(result);
  // On success the caller keeps the result and must clear it. PGRES_COPY_IN is not accepted here,
  // so Append tests for it first.
  if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return;
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  // The SQLSTATE points into the result, so it has to be compared before PQclear.
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const bool retryable = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
  PQclear(result);
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
  throw DbError(std::string("postgresql ") + what + ": " + message, retryable);
}

std::unique_ptr<StatementImpl> PgLink::Prepare(std::string_view sql) {
  // The cache key is the SQL as passed in, before placeholders are rewritten.
  auto it = prepared_.find(std::string(sql));
  if (it == prepared_.end()) {
    Prepared p;
    // Entries are never erased, so the size gives a fresh name each time: s1, s2 and so on. An
    // entry is added only after the prepare succeeds, so a failed text is tried again next time.
    p.name = "s" + std::to_string(prepared_.size() + 1);
    const std::string text = NumberedPlaceholders(sql, p.paramCount);
    PGresult* result = PQprepare(conn_, p.name.c_str(), text.c_str(), 0, nullptr);
    Check(conn_, result, "prepare");
    PQclear(result);
    it = prepared_.emplace(std::string(sql), std::move(p)).first;
  }
  return std::make_unique<PgStatement>(conn_, it->second.name, it->second.paramCount);
}

void PgLink::Exec(std::string_view sql) {
  // The copy supplies the terminating NUL that PQexec needs and a string_view need not have.
  PGresult* result = PQexec(conn_, std::string(sql).c_str());
  Check(conn_, result, "exec");
  PQclear(result);
}

void PgLink::Append(std::string_view table, std::string_view columns, int columnCount,
                    const std::vector<std::string>& values) {
  // Values are laid out row by row: with 3 columns, 6 values make two rows and 7 throw. Checking
  // before COPY starts keeps the connection out of copy mode.
  if (columnCount <= 0 || values.size() % static_cast<std::size_t>(columnCount) != 0) {
    throw DbError("append: values do not fill whole rows");
  }
  PGresult* start = PQexec(conn_, ("COPY " + std::string(table) + " (" + std::string(columns) + ") FROM STDIN").c_str());
  if (PQresultStatus(start) != PGRES_COPY_IN) Check(conn_, start, "copy");
  PQclear(start);
  // COPY's text format: tab between values, a line per row, backslash escapes.
  std::string chunk;
  auto send = [&] {
    if (!chunk.empty() && PQputCopyData(conn_, chunk.data(), static_cast<int>(chunk.size())) != 1) {
      throw DbError(std::string("postgresql copy: ") + PQerrorMessage(conn_));
    }
    chunk.clear();
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (const char c : values[i]) {
      switch (c) {
        // Doubling the backslash also keeps a value of \N from being read as COPY's NULL marker,
        // so values load as text, never as NULL.
        case '\\': chunk += "\\\\"; break;
        case '\t': chunk += "\\t"; break;
        case '\n': chunk += "\\n"; break;
        case '\r': chunk += "\\r"; break;
        default: chunk += c;
      }
    }
    // With 2 columns, value 0 is followed by a tab and value 1 by a newline.
    chunk += (i + 1) % static_cast<std::size_t>(columnCount) == 0 ? '\n' : '\t';
    // Sends in pieces of about 1 MiB to bound memory; the test runs after a whole value, so a
    // piece can be larger.
    if (chunk.size() >= (1u << 20)) send();
  }
  send();
  if (PQputCopyEnd(conn_, nullptr) != 1) throw DbError(std::string("postgresql copy: ") + PQerrorMessage(conn_));
  // Errors in the rows, such as a broken constraint, show up in this result. It is checked only
  // after the drain, so that a throw leaves no results pending.
  PGresult* result = PQgetResult(conn_);
  // Drain to the end so the connection is ready for the next command.
  for (PGresult* more = PQgetResult(conn_); more; more = PQgetResult(conn_)) PQclear(more);
  Check(conn_, result, "copy");
  PQclear(result);
}

// Reads libpq's local state without asking the server, so a lost connection shows only after some
// call has run into it.
bool PgLink::Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

}  // namespace orq_server
