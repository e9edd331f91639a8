#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orq_server {

// Thin wrappers over OpenSSL for tokens and ids.
class Crypto {
 public:
  // Lowercase hex of `byteCount` bytes from the OpenSSL generator; throws if it fails.
  static std::string RandomHex(std::size_t byteCount);
  // Lowercase hex SHA-256 of the bytes of `text`.
  static std::string Sha256Hex(std::string_view text);
};

}  // namespace orq_server
