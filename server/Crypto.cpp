/*
 * Produces random and digest bytes with OpenSSL and returns them as lowercase hex through one
 * shared helper.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace orq_server {
namespace {

std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High four bits first, so byte 0x3f becomes "3f" and the text is twice as long as the data.
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0x0f]);
  }
  return out;
}

}  // namespace

std::string Crypto::RandomHex(std::size_t byteCount) {
  std::vector<unsigned char> bytes(byteCount);
  // A count of zero skips the generator and gives an empty string.
  if (byteCount > 0 && RAND_bytes(bytes.data(), static_cast<int>(byteCount)) != 1) {
    throw std::runtime_error("RAND_bytes failed");
  }
  return ToHex(bytes.data(), bytes.size());
}

std::string Crypto::Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // SHA-256 sets length to 32, giving 64 characters.
  return ToHex(digest, length);
}

}  // namespace orq_server
