#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/LoginInfo.h"

namespace orq {

// An install referrer with the identity of the device that reported it.
class ReferrerData {
 public:
  ReferrerData(std::string appId, std::string deviceId, int32_t os, std::string version, std::string referrer);
  ReferrerData(const LoginInfo& info, std::string referrer);

  std::string appId;
  std::string deviceId;
  int32_t os = 0;
  std::string version;
  std::string referrer;
};

}  // namespace orq
