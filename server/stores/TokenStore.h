#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/stores/Identity.h"

namespace orq_server {

class Db;

// Bearer tokens: random, bound to the user and device of the login, kept only
// as SHA-256 hashes. Older tokens of a device stay valid until they expire so
// that requests already in flight with them are not refused, but a device
// keeps at most kMaxTokensPerDevice of them.
class TokenStore {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr int kMaxTokensPerDevice = 8;

  explicit TokenStore(Db& db, Clock clock = std::chrono::system_clock::now);

  std::string Issue(const Session& session, std::chrono::seconds ttl);
  // The session of a known, unexpired token.
  std::optional<Session> Find(const std::string& token) const;
  void RevokeAll();

 private:
  std::int64_t NowMs() const;

  Db& db_;
  Clock clock_;
};

}  // namespace orq_server
