#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orq_server {

class Db;

// Every console sign-in and change: who, when, from where, what.
class ConsoleAudit {
 public:
  struct Entry {
    std::int64_t id = 0;
    std::int64_t atTicks = 0;
    std::string operatorName;
    std::string address;
    std::string action;  // "login", "login_failed", "logout", "mail.create", ...
    std::string detail;  // what changed, as JSON text; never a password or token
  };

  explicit ConsoleAudit(Db& db);
  void Record(const std::string& operatorName, const std::string& address, const std::string& action,
              const std::string& detail = "");
  std::vector<Entry> Latest(int limit) const;  // newest first

 private:
  Db& db_;
};

}  // namespace orq_server
