#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orq {

// Login reply (engine JSON). Missing tunables keep the current Constants.
class LoginResponse {
 public:
  std::string accessToken;
  int64_t utcTime = 0;  // ticks
  std::string userId;
  int32_t logBatchSize;
  int32_t delayTimeSendScore;
  int32_t delaySendTimePlay;

  LoginResponse();
};

void ReadEngineJson(std::string_view text, LoginResponse& out);

}  // namespace orq
