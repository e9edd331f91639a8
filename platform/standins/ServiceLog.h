#pragma once
// JSON lines of a stand-in service, one file per service: <data>/standins/<service>.jsonl,
// so a developer or a test can read back what the game sent.
#include <string>
#include <vector>

namespace plat {

class ServiceLog {
 public:
  static std::string PathOf(const std::string& service);
  // Appends one line (compact JSON, no newline inside). Failures are logged, never thrown.
  static void Append(const std::string& service, const std::string& jsonLine);
  static std::vector<std::string> ReadLines(const std::string& service);
  static void Clear(const std::string& service);
};

}  // namespace plat
