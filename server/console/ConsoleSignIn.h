#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orq_server {

// How an operator signs in to the console: the password hash, the guessing
// throttle and the sessions that follow.

// The console's operator password, kept only as a salted PBKDF2-SHA256 hash:
// "pbkdf2-sha256$ITERATIONS$SALT_HEX$HASH_HEX".
class ConsolePassword {
 public:
  static constexpr int kDefaultIterations = 200'000;

  // A new random salt each call; throws std::invalid_argument on an empty password.
  static std::string Hash(std::string_view password, int iterations = kDefaultIterations);
  // False for a malformed stored text as for a wrong password; compares in constant time.
  static bool Verify(std::string_view stored, std::string_view password);
  static bool IsWellFormed(std::string_view stored);
};

// Slows down password guessing per client address: after `freeFailures`
// wrong passwords in a row each further try must wait, twice as long each time.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    int freeFailures = 4;
    std::chrono::seconds firstWait{2};
    std::chrono::seconds maxWait{900};
    std::chrono::seconds forgetAfter{3600};  // a quiet address starts afresh
  };

  LoginThrottle() = default;
  explicit LoginThrottle(Limits limits) : limits_(limits) {}

  // How long `address` must still wait before a try is even checked; zero allows it now.
  std::chrono::seconds WaitFor(const std::string& address, Clock::time_point now);
  void Failed(const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& address);

 private:
  struct State {
    int failures = 0;
    Clock::time_point blockedUntil;
    Clock::time_point last;
  };
  void Prune(Clock::time_point now);

  Limits limits_;
  std::mutex mutex_;
  std::map<std::string, State> states_;
};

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
