#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orq_server {

// Signed-in console operators, in memory only: a restart signs everyone out.
// Kept by the SHA-256 of the cookie value, so the table holds no usable secret.
class ConsoleSessions {
 public:
  using Clock = std::chrono::steady_clock;
  struct Session {
    std::string operatorName;
    std::string csrfToken;
    Clock::time_point expires;
  };

  explicit ConsoleSessions(std::chrono::seconds lifetime = std::chrono::hours(8)) : lifetime_(lifetime) {}

  // Returns the new cookie value.
  std::string Open(const std::string& operatorName, Clock::time_point now);
  std::optional<Session> Find(const std::string& cookieValue, Clock::time_point now);
  void Close(const std::string& cookieValue);
  std::chrono::seconds Lifetime() const { return lifetime_; }

 private:
  std::chrono::seconds lifetime_;
  std::mutex mutex_;
  std::map<std::string, Session> sessions_;
};

}  // namespace orq_server
