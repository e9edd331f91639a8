/*
 * Checks the operator password, slows repeated wrong tries per address and keeps the sessions that
 * follow. A password is stretched with PBKDF2 and stored as text that carries its own salt and
 * iteration count. The throttle only keeps state: a caller asks WaitFor before checking a password
 * and reports the outcome through Failed or Succeeded. Throttle and sessions each guard their map
 * with their own mutex.
 */
#include "server/console/ConsoleSignIn.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "server/Crypto.h"

namespace orq_server {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kHashBytes = 32;

struct Parts {
  int iterations = 0;
  std::string salt;
  std::string hash;
};

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
    // A pair such as "1g" parses as 1 and stops early, so the end pointer is checked too.
    if (ec != std::errc() || p != hex.data() + 2 * i + 2) return std::nullopt;
    out[i] = static_cast<char>(v);
  }
  return out;
}

std::optional<Parts> Split(std::string_view stored) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const auto d = stored.find('$', start);
    fields.push_back(stored.substr(start, d == std::string_view::npos ? d : d - start));
    if (d == std::string_view::npos) break;
    start = d + 1;
  }
  // Exactly four fields, so a missing or extra "$" makes the whole text malformed.
  if (fields.size() != 4 || fields[0] != kScheme) return std::nullopt;
  Parts parts;
  auto [p, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), parts.iterations);
  if (ec != std::errc() || p != fields[1].data() + fields[1].size() || parts.iterations < 1) return std::nullopt;
  auto salt = FromHex(fields[2]);
  auto hash = FromHex(fields[3]);
  // The fixed hash length is what lets Verify compare kHashBytes bytes without reading past the
  // end.
  if (!salt || !hash || hash->size() != kHashBytes) return std::nullopt;
  parts.salt = std::move(*salt);
  parts.hash = std::move(*hash);
  return parts;
}

std::string Derive(std::string_view password, const std::string& salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(out.size()),
                        reinterpret_cast<unsigned char*>(out.data())) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

std::string ToHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace

std::string ConsolePassword::Hash(std::string_view password, int iterations) {
  if (password.empty()) throw std::invalid_argument("the console password must not be empty");
  if (iterations < 1) throw std::invalid_argument("iterations must be positive");
  const std::string saltHex = Crypto::RandomHex(16);
  // The salt's raw bytes go into the derivation, as Split decodes them again for Verify; the hex
  // form is only for storing.
  const std::string salt = *FromHex(saltHex);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + saltHex + "$" +
         ToHex(Derive(password, salt, iterations));
}

bool ConsolePassword::Verify(std::string_view stored, std::string_view password) {
  const auto parts = Split(stored);
  if (!parts || password.empty()) return false;
  // The stored iteration count is used, so hashes made with another count than the default still
  // verify.
  const std::string derived = Derive(password, parts->salt, parts->iterations);
  return CRYPTO_memcmp(derived.data(), parts->hash.data(), kHashBytes) == 0;
}

bool ConsolePassword::IsWellFormed(std::string_view stored) { return Split(stored).has_value(); }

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
  // Pruned before the insertion below, since erasing entries afterwards could invalidate the
  // reference s.
  if (states_.size() >= kMaxTrackedAddresses) Prune(now);
  State& s = states_[address];
  // A quiet spell longer than forgetAfter starts the count again, but only when the next failure
  // arrives.
  if (s.failures > 0 && now - s.last > limits_.forgetAfter) s.failures = 0;
  ++s.failures;
  s.last = now;
  const int over = s.failures - limits_.freeFailures;
  if (over > 0) {
    auto wait = limits_.firstWait;
    // With the default limits failures 1 to 4 cost nothing, the 5th blocks for 2 s, the 6th for 4
    // s and the 7th for 8 s. The loop stops once maxWait is reached: the 14th comes to 1024 s and
    // is cut to 900 s.
    for (int i = 1; i < over && wait < limits_.maxWait; ++i) wait *= 2;
    s.blockedUntil = now + std::min(wait, limits_.maxWait);
  }
}

void LoginThrottle::Succeeded(const std::string& address) {
  std::lock_guard lock(mutex_);
  states_.erase(address);
}

// Called with mutex_ already held, so it must not lock it again. Blocked addresses survive both
// passes, so a flood of other addresses does not shorten a wait.
void LoginThrottle::Prune(Clock::time_point now) {
  std::erase_if(states_, [&](const auto& entry) {
    return entry.second.blockedUntil <= now && now - entry.second.last > limits_.forgetAfter;
  });
  // Still full (many addresses failing at once): forget those not blocked now.
  if (states_.size() >= kMaxTrackedAddresses) {
    std::erase_if(states_, [&](const auto& entry) { return entry.second.blockedUntil <= now; });
  }
}

std::string ConsoleSessions::Open(const std::string& operatorName, Clock::time_point now) {
  const std::string cookie = Crypto::RandomHex(32);
  std::lock_guard lock(mutex_);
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
  // A copy, so the caller can use it after the lock is released and the entry is gone.
  return it->second;
}

// An unknown or already closed cookie erases nothing.
void ConsoleSessions::Close(const std::string& cookieValue) {
  std::lock_guard lock(mutex_);
  sessions_.erase(Crypto::Sha256Hex(cookieValue));
}

}  // namespace orq_server
