/*
 * Turns a request and its status into one line of JSON, writes it to an optional file and keeps
 * the latest lines in memory. The mutex guards both the file and the list; formatting is done
 * before it is taken, so threads do not wait for each other's JSON.
 */
#include "server/RequestLog.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace orq_server {
namespace {

// Header names ignore case. The casts are needed because tolower is undefined for negative char
// values.
bool IEquals(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  // Both must end together, so "Auth" does not match "Authorization".
  return i == a.size() && !b[i];
}

// Keeps the scheme so a reader can tell a bearer token from something else.
std::string Redact(const std::string& value) {
  // "Bearer abc" becomes "Bearer ***"; a value without a space is masked whole.
  const auto space = value.find(' ');
  return space == std::string::npos ? "***" : value.substr(0, space) + " ***";
}

// httplib adds the connection's addresses to the headers; they are not the client's.
bool IsPseudoHeader(const std::string& name) {
  return name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT";
}

}  // namespace

RequestLog::RequestLog(const std::string& path) {
  // An empty path means the lines are kept in memory only.
  if (!path.empty()) {
    file_.open(path, std::ios::app | std::ios::binary);
    if (!file_) throw std::runtime_error("cannot open request log " + path);
  }
}

std::string RequestLog::FormatLine(const httplib::Request& req, int status) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : req.headers) {
    if (IsPseudoHeader(name)) continue;
    const std::string shown = IEquals(name, "Authorization") ? Redact(value) : value;
    // A repeated header is joined into one value: "a" and then "b" gives "a, b".
    auto it = headers.find(name);
    if (it == headers.end()) {
      headers[name] = shown;
    } else {
      *it = it->get<std::string>() + ", " + shown;
    }
  }
  // Taken from the raw target, so it stays percent-encoded: "/x?q=a%20b" gives "q=a%20b".
  const auto q = req.target.find('?');
  nlohmann::ordered_json line = {
      {"method", req.method},
      {"path", req.path},
      {"query", q == std::string::npos ? std::string() : req.target.substr(q + 1)},
      {"headers", std::move(headers)},
      {"body", req.body},
      {"status", status},
  };
  // Bodies are not always UTF-8 (fuzzed or binary uploads); never let that fail the log.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RequestLog::Append(const httplib::Request& req, int status) { AppendLine(FormatLine(req, status)); }

void RequestLog::AppendLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (file_.is_open()) {
    file_ << line << '\n';
    // Flushed per line, so readers of the file see it at once.
    file_.flush();
  }
  lines_.push_back(line);
  // Beyond kMemoryLines the oldest line is dropped; the file keeps it.
  if (lines_.size() > kMemoryLines) lines_.pop_front();
}

std::vector<std::string> RequestLog::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

// Empties the memory list only; the file is untouched.
void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void RequestLog::Flush() {
  std::lock_guard lock(mutex_);
  if (file_.is_open()) file_.flush();
}

}  // namespace orq_server
