/*
 * Counts failed tries per address and turns the count into a time before which WaitFor reports a
 * wait. Failed raises the count, and Succeeded erases the entry. One mutex guards the map, and
 * Prune takes no lock itself because Failed calls it with the mutex held.
 */
#include "server/console/LoginThrottle.h"

#include <algorithm>

namespace orq_server {
namespace {

constexpr std::size_t kMaxTrackedAddresses = 10'000;

}  // namespace

std::chrono::seconds LoginThrottle::WaitFor(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = states_.find(address);
  if (it == states_.end() || it->second.blockedUntil <= now) return std::chrono::seconds(0);
  // Rounded up, so a client that waits as told is let in.
  return std::chrono::ceil<std::chrono::seconds>(it->second.blockedUntil - now);
}

void LoginThrottle::Failed(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (states_.size() >= kMaxTrackedAddresses) Prune(now);
  State& s = states_[address];
  if (s.failures > 0 && now - s.last > limits_.forgetAfter) s.failures = 0;
  ++s.failures;
  s.last = now;
  const int over = s.failures - limits_.freeFailures;
  if (over > 0) {
    auto wait = limits_.firstWait;
    // With the default limits the fifth failure waits 2 s, the sixth 4 s and the thirteenth 512 s;
    // the fourteenth doubles to 1024 s and is cut to 900. Stopping at maxWait also keeps a long
    // run of failures from overflowing the duration.
    for (int i = 1; i < over && wait < limits_.maxWait; ++i) wait *= 2;
    s.blockedUntil = now + std::min(wait, limits_.maxWait);
  }
}

void LoginThrottle::Succeeded(const std::string& address) {
  std::lock_guard lock(mutex_);
  states_.erase(address);
}

void LoginThrottle::Prune(Clock::time_point now) {
  std::erase_if(states_, [&](const auto& entry) {
    return entry.second.blockedUntil <= now && now - entry.second.last > limits_.forgetAfter;
  });
  // Still full (many addresses failing at once): forget those not blocked now.
  if (states_.size() >= kMaxTrackedAddresses) {
    std::erase_if(states_, [&](const auto& entry) { return entry.second.blockedUntil <= now; });
  }
}

}  // namespace orq_server
