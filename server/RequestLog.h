#pragma once

#include <cstddef>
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

// One JSON line per request, appended to a file when one is given and kept in
// memory (the newest kMemoryLines) for tests and the admin endpoint.
// Safe to call from every server thread.
class RequestLog {
 public:
  static constexpr std::size_t kMemoryLines = 10'000;

  // Empty path: memory only. Throws when the file cannot be opened.
  explicit RequestLog(const std::string& path = {});

  // {"method","path","query","headers","body","status"}; the Authorization value is redacted.
  static std::string FormatLine(const httplib::Request& req, int status);

  void Append(const httplib::Request& req, int status);
  void AppendLine(const std::string& line);
  std::vector<std::string> Lines() const;
  void Clear();  // memory only; the file keeps its history
  void Flush();

 private:
  mutable std::mutex mutex_;
  std::ofstream file_;
  std::deque<std::string> lines_;
};

}  // namespace orq_server
