#pragma once
#include <cstdint>
#include <string>

namespace orq {

// Identity sent at login (engine JSON, keys in field order).
class LoginInfo {
 public:
  static constexpr const char* SDK_VERSION = "1.1.6.0";

  std::string appId;
  std::string deviceId;
  std::string version;
  int32_t os = 0;
  std::string pkName;
  std::string sdkVersion = SDK_VERSION;

  LoginInfo() = default;
  explicit LoginInfo(std::string appId);
  LoginInfo(std::string appId, int32_t os);
  LoginInfo(std::string appId, std::string deviceId, std::string version, int32_t os, std::string pkName);

  // Platform code of the running platform: iOS 2, browser player 3, others 1.
  static int32_t GetOS();
  bool IsValid() const;
  std::string ToJson() const;
};

}  // namespace orq
