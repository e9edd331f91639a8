/*
 * Writes each request as one line of JSON to memory and, when a path is given, to a file. Append
 * formats the line before AppendLine takes the mutex, so hashing a large body does not hold up
 * other threads. The two stores have separate limits: old lines drop off the front in memory,
 * while the file is rotated.
 */
#include "server/net/RequestLog.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "server/Crypto.h"

namespace orq_server {
namespace {

bool IEquals(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && !b[i];
}

// Keeps the scheme so a reader can tell a bearer token from something else.
std::string Redact(const std::string& value) {
  // "Bearer abc" becomes "Bearer ***"; a value without a space is hidden whole, as it could be the
  // secret itself.
  const auto space = value.find(' ');
  return space == std::string::npos ? "***" : value.substr(0, space) + " ***";
}

// httplib adds the connection's addresses to the headers; they are not the client's.
bool IsPseudoHeader(const std::string& name) {
  return name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT";
}

}  // namespace

RequestLog::RequestLog(const std::string& path, Limits limits) : path_(path), limits_(limits) {
  if (!path_.empty()) {
    file_.open(path_, std::ios::app | std::ios::binary);
    if (!file_) throw std::runtime_error("cannot open request log " + path_);
    std::error_code ec;
    // The file is opened for appending, so what it already holds must count towards the rotation
    // limit.
    fileSize_ = std::filesystem::file_size(path_, ec);
    if (ec) fileSize_ = 0;
  }
}

std::string RequestLog::FormatLine(const httplib::Request& req, int status, std::size_t bodyBytes) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : req.headers) {
    if (IsPseudoHeader(name)) continue;
    const std::string shown = IEquals(name, "Authorization") ? Redact(value) : value;
    auto it = headers.find(name);
    // Repeated headers are joined with a comma, since assigning again would keep only the last
    // value.
    if (it == headers.end()) {
      headers[name] = shown;
    } else {
      *it = it->get<std::string>() + ", " + shown;
    }
  }
  const auto q = req.target.find('?');
  nlohmann::ordered_json line = {
      {"method", req.method},
      {"path", req.path},
      {"query", q == std::string::npos ? std::string() : req.target.substr(q + 1)},
      {"headers", std::move(headers)},
      {"body", req.body.substr(0, bodyBytes)},
      {"status", status},
  };
  // These two keys appear only when the body was cut, so their presence marks a shortened body,
  // and the hash still identifies the full one.
  if (req.body.size() > bodyBytes) {
    line["bodyBytes"] = req.body.size();
    line["bodySha256"] = Crypto::Sha256Hex(req.body);
  }
  // Bodies are not always UTF-8 (fuzzed or binary uploads); never let that fail the log.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RequestLog::Append(const httplib::Request& req, int status) {
  AppendLine(FormatLine(req, status, limits_.bodyBytes));
}

void RequestLog::AppendLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (file_.is_open()) {
    // The 1 is for the newline: with a limit of 100 and 80 bytes written, a line of 19 still fits
    // and one of 20 rotates. An empty file is never rotated, so an oversized line is written
    // anyway; a limit of 0 turns rotation off.
    if (limits_.fileBytes > 0 && fileSize_ > 0 && fileSize_ + line.size() + 1 > limits_.fileBytes) RotateFile();
    file_ << line << '\n';
    file_.flush();
    fileSize_ += line.size() + 1;
  }
  lines_.push_back(line);
  memoryBytes_ += line.size();
  // The newest line always stays, whatever its size.
  while (lines_.size() > 1 && (lines_.size() > limits_.memoryLines || memoryBytes_ > limits_.memoryBytes)) {
    memoryBytes_ -= lines_.front().size();
    lines_.pop_front();
  }
}

// The caller must hold mutex_. Only one older file is kept, as the rename replaces an earlier
// ".1".
void RequestLog::RotateFile() {
  file_.close();
  std::error_code ec;
  std::filesystem::rename(path_, path_ + ".1", ec);
  // Should the rename fail, the log starts over in place rather than grow.
  file_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
  fileSize_ = 0;
}

std::vector<std::string> RequestLog::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

// Empties the memory only; the file keeps its lines.
void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  memoryBytes_ = 0;
}

void RequestLog::Flush() {
  std::lock_guard lock(mutex_);
  if (file_.is_open()) file_.flush();
}

}  // namespace orq_server
