/*
 * Stateless helpers that convert between DateTime and seconds since 2000, split and format
 * durations, and produce XOR, hash and random strings. Time parts truncate toward zero, so a
 * negative duration yields negative parts. Bad arguments and OpenSSL failures surface as
 * exceptions.
 */
#include "sdk/core/ORQUtils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace orq {

namespace {

// Writes the sign ahead of the padding, so -5 becomes "-05"; "%02ld" alone would count the sign as
// a digit place and give "-5".
std::string Pad2(long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02ld", v < 0 ? "-" : "", v < 0 ? -v : v);
  return buf;
}

}  // namespace

// Both directions stay within the tick range (year 1 to 9999): a time beyond it is clamped to
// its end, a NaN stamp gives the epoch itself.
double ORQUtils::ConvertToUnixTime(DateTime time) {
  const int64_t ticks = DateTimeToTicks(time) - DateTimeToTicks(kEpoch2000);
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

DateTime ORQUtils::ConvertFromUnixTime(double timeStamp) {
  const double lowest = -static_cast<double>(DateTimeToTicks(kEpoch2000));
  const double highest = static_cast<double>(kMaxTicks - DateTimeToTicks(kEpoch2000));
  double ticks = timeStamp * static_cast<double>(kTicksPerSecond);
  // NaN has to leave before the clamp, which would pass it on to llround, whose result is then
  // unspecified. Infinities are handled by the clamp.
  if (std::isnan(ticks)) return kEpoch2000;
  ticks = std::clamp(ticks, lowest, highest);
  return kEpoch2000 + TickDuration(static_cast<int64_t>(std::llround(ticks)));
}

int ORQUtils::GetHours(double totalSeconds) { return static_cast<int>(std::trunc(totalSeconds / 3600.0)); }

int ORQUtils::GetMinutes(double totalSeconds) {
  // Whole hours drop out through fmod: 3725 s is 62.08 minutes, which leaves 2.
  return static_cast<int>(std::trunc(std::fmod(totalSeconds / 60.0, 60.0)));
}

int ORQUtils::GetSeconds(double totalSeconds) { return static_cast<int>(std::trunc(std::fmod(totalSeconds, 60.0))); }

std::string ORQUtils::FormatTime(int m) {
  // Under an hour the hour field is omitted: 59 gives "59:00", while 75 gives "1:15:00".
  if (m >= -59 && m <= 59) return Pad2(m % 60) + ":" + Pad2(0);
  return std::to_string(m / 60) + ":" + Pad2(m % 60) + ":" + Pad2(0);
}

std::string ORQUtils::FormatTimeSecond(int s) {
  if (s >= -3599 && s <= 3599) return Pad2(s / 60) + ":" + Pad2(s % 60);
  int hours = s / 3600;
  // For 3725, hours is 1 and minutes is 62 - 60 = 2, giving "1:02:05".
  int minutes = s / 60 - hours * 60;
  return std::to_string(hours) + ":" + Pad2(minutes) + ":" + Pad2(s % 60);
}

std::string ORQUtils::XOROperator(std::string_view input, std::string_view key) {
  if (key.empty()) throw std::invalid_argument("XOROperator: key is empty");
  std::string out(input);
  // The key repeats over the input, so its size is the modulus and can't be zero. Applying the
  // same key again restores the input.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  return out;
}

std::string ORQUtils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High nibble first, so byte 0xAF becomes "af" and the digest becomes 64 lowercase characters.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string ORQUtils::GenerateRandomString(int length) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  static constexpr char kCharset[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  // The filter below accepts byte values 0 to 63 as direct indexes, so the set must hold exactly
  // 64 characters.
  static_assert(sizeof kCharset - 1 == 64);
  std::string out;
  while (static_cast<int>(out.size()) < length) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("random generator failed");
    for (unsigned char b : bytes) {
      if (static_cast<int>(out.size()) >= length) break;
      // Larger bytes are discarded, keeping about one in four, so the outer loop draws again until
      // the length is reached.
      if (b < 64) out.push_back(kCharset[b]);
    }
  }
  return out;
}

}  // namespace orq
