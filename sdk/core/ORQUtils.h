#pragma once
#include <string>
#include <string_view>

#include "sdk/core/Ticks.h"

namespace orq {

// Helpers offered to the game; the SDK itself does not call them.
// The "unix time" here counts from 2000-01-01T00:00:00 UTC.
class ORQUtils {
 public:
  static double ConvertToUnixTime(DateTime time);
  static DateTime ConvertFromUnixTime(double timeStamp);
  static int GetHours(double totalSeconds);
  static int GetMinutes(double totalSeconds);
  static int GetSeconds(double totalSeconds);
  static std::string FormatTime(int timeMinute);
  static std::string FormatTimeSecond(int timeSecond);
  // Throws std::invalid_argument for an empty key.
  static std::string XOROperator(std::string_view input, std::string_view key);
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);
  // Throws std::invalid_argument("Expected nonce to have positive length") for length <= 0.
  static std::string GenerateRandomString(int length);

  static constexpr DateTime kEpoch2000 = TicksToDateTime(630'822'816'000'000'000);  // 2000-01-01 UTC
};

}  // namespace orq
