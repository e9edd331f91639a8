/*
 * Keeps the signed-in sessions in one map that the mutex guards, so calls may come from several
 * threads. Open files a session under the hash of a fresh cookie value, and Find and Close hash
 * the caller's cookie the same way to reach it.
 */
#include "server/console/ConsoleSessions.h"

#include "server/Crypto.h"

namespace orq_server {

std::string ConsoleSessions::Open(const std::string& operatorName, Clock::time_point now) {
  const std::string cookie = Crypto::RandomHex(32);
  std::lock_guard lock(mutex_);
  // Sessions whose cookie never comes back are dropped only here.
  std::erase_if(sessions_, [&](const auto& entry) { return entry.second.expires <= now; });
  sessions_[Crypto::Sha256Hex(cookie)] = {operatorName, Crypto::RandomHex(32), now + lifetime_};
  return cookie;
}

std::optional<ConsoleSessions::Session> ConsoleSessions::Find(const std::string& cookieValue,
                                                              Clock::time_point now) {
  if (cookieValue.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(Crypto::Sha256Hex(cookieValue));
  if (it == sessions_.end()) return std::nullopt;
  if (it->second.expires <= now) {
    sessions_.erase(it);
    return std::nullopt;
  }
  return it->second;
}

void ConsoleSessions::Close(const std::string& cookieValue) {
  std::lock_guard lock(mutex_);
  sessions_.erase(Crypto::Sha256Hex(cookieValue));
}

}  // namespace orq_server
