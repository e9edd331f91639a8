#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace orq_server {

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

}  // namespace orq_server
