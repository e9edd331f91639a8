#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace orq_server {

// What a RequestLog keeps.
struct RequestLogLimits {
  std::size_t memoryLines = 10'000;
  std::size_t memoryBytes = 16u << 20;
  // Of a longer body a line keeps this many bytes plus its length and SHA-256.
  std::size_t bodyBytes = 64u << 10;
  // A line that would take the file past this moves it to FILE.1 first
  // (replacing an older FILE.1); 0 never rotates.
  std::uint64_t fileBytes = 64u << 20;
};

// One JSON line per request, appended to a file when one is given and kept in
// memory (the newest lines within its limits) for tests and the admin endpoint.
// Every request may be logged, refused ones too, so nothing here grows with
// what a client sends: bodies are cut, memory is capped in bytes and the file
// is rotated. Safe to call from every server thread.
class RequestLog {
 public:
  using Limits = RequestLogLimits;

  // Empty path: memory only. Throws when the file cannot be opened.
  explicit RequestLog(const std::string& path = {}, Limits limits = {});

  // {"method","path","query","headers","body","status"}, and "bodyBytes" and
  // "bodySha256" when the body was cut to `bodyBytes`; the Authorization value is redacted.
  static std::string FormatLine(const httplib::Request& req, int status, std::size_t bodyBytes = Limits{}.bodyBytes);

  void Append(const httplib::Request& req, int status);
  void AppendLine(const std::string& line);
  std::vector<std::string> Lines() const;
  void Clear();  // memory only; the file keeps its history
  void Flush();

 private:
  void RotateFile();

  const std::string path_;
  const Limits limits_;
  mutable std::mutex mutex_;
  std::ofstream file_;
  std::uint64_t fileSize_ = 0;
  std::deque<std::string> lines_;
  std::size_t memoryBytes_ = 0;
};

}  // namespace orq_server
