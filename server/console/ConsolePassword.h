#pragma once

#include <string>
#include <string_view>

namespace orq_server {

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

}  // namespace orq_server
