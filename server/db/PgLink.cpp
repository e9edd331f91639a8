/*
 * Implements a database link on libpq. Prepare rewrites the placeholders, prepares each new SQL
 * text on the server and hands out a PgStatement that refers to it by name; Exec sends plain text,
 * and Append streams rows with COPY. Results pass through Check, which turns a failure into a
 * DbError, and its retryable flag is what lets DbConnection::Transaction run a body again.
 */
#include "server/db/PgLink.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "server/db/DbError.h"
#include "server/db/PgStatement.h"

namespace orq_server {
namespace {

// "relation already exists, skipping" and the like would go to stderr.
void IgnoreNotice(void*, const char*) {}

}  // namespace

PgLink::PgLink(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // PQconnectdb returns null when it cannot allocate the connection, and PQstatus reports that
    // as not OK too.
    std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
    // The destructor does not run when a constructor throws, so the connection is released here,
    // after its message has been copied.
    PQfinish(conn_);
    conn_ = nullptr;
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    throw DbError("cannot open database " + uri + ": " + message);
  }
  PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
}

PgLink::~PgLink() { PQfinish(conn_); }

// Copies the text in one pass and changes placeholders outside quotes. For "a = ? AND b = ?5 AND c
// = ?" the result has $1, $5 and $6, and count is 6, because a bare mark continues from the
// highest number so far.
std::string PgLink::NumberedPlaceholders(std::string_view sql, int& count) {
  std::string out;
  out.reserve(sql.size() + 8);
  count = 0;
  int next = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      // A doubled quote inside a literal closes it here and opens it again at the next character,
      // so the text still comes through unchanged.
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
    i = j - 1;
  }
  return out;
}

// On success the caller still owns the result and must clear it; on failure it is cleared here,
// after the message and state have been read from it.
void PgLink::Check(pg_conn* conn, pg_result* result, const char* what) {
  const ExecStatusType status = PQresultStatus(result);
  if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return;
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const bool retryable = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
  PQclear(result);
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
  throw DbError(std::string("postgresql ") + what + ": " + message, retryable);
}

std::unique_ptr<StatementImpl> PgLink::Prepare(std::string_view sql) {
  // The key is the SQL as the caller wrote it, before renumbering, so a repeated text skips both
  // the rewrite and the server round trip.
  auto it = prepared_.find(std::string(sql));
  if (it == prepared_.end()) {
    Prepared p;
    // Entries are added only after the server accepted the statement and are not removed, so the
    // size gives names s1, s2 and so on without a clash.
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
  PGresult* result = PQexec(conn_, std::string(sql).c_str());
  Check(conn_, result, "exec");
  PQclear(result);
}

void PgLink::Append(std::string_view table, std::string_view columns, int columnCount,
                    const std::vector<std::string>& values) {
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
  // Escaping the backslash also keeps a value of \N from being read as COPY's null marker, so
  // every value arrives as text, an empty one as an empty string.
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (const char c : values[i]) {
      switch (c) {
        case '\\': chunk += "\\\\"; break;
        case '\t': chunk += "\\t"; break;
        case '\n': chunk += "\\n"; break;
        case '\r': chunk += "\\r"; break;
        default: chunk += c;
      }
    }
    chunk += (i + 1) % static_cast<std::size_t>(columnCount) == 0 ? '\n' : '\t';
    // Sends about 1 MiB at a time, so the whole load is not built up in a second copy.
    if (chunk.size() >= (1u << 20)) send();
  }
  send();
  if (PQputCopyEnd(conn_, nullptr) != 1) throw DbError(std::string("postgresql copy: ") + PQerrorMessage(conn_));
  // The first result tells whether the COPY succeeded. It is checked only after the drain, since
  // throwing earlier would leave results pending on the connection.
  PGresult* result = PQgetResult(conn_);
  // Drain to the end so the connection is ready for the next command.
  for (PGresult* more = PQgetResult(conn_); more; more = PQgetResult(conn_)) PQclear(more);
  Check(conn_, result, "copy");
  PQclear(result);
}

bool PgLink::Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

}  // namespace orq_server
