/*
 * Collects the identity sent at login from the platform's device information and renders it as
 * JSON. The two longer constructors delegate to the first and then overwrite its fields, and
 * ORQService checks IsValid before it sends the result.
 */
#include "sdk/core/LoginInfo.h"

#include <nlohmann/json.hpp>

#include "platform/system/DeviceInfo.h"
#include "platform/system/Text.h"
#include "sdk/core/Platform.h"

namespace orq {

LoginInfo::LoginInfo(std::string appIdIn) {
  appId = plat::Trim(appIdIn);
  deviceId = plat::DeviceInfo::DeviceUniqueIdentifier();
  version = plat::DeviceInfo::AppVersion();
  os = GetOS();
  if (os != Platform::WEBGL) pkName = plat::DeviceInfo::PackageIdentifier();
}

LoginInfo::LoginInfo(std::string appIdIn, int32_t osIn) : LoginInfo(std::move(appIdIn)) {
  os = osIn;
  deviceId = plat::DeviceInfo::DeviceUniqueIdentifier();
  version = plat::DeviceInfo::AppVersion();
  if (os != Platform::WEBGL) pkName = plat::DeviceInfo::PackageIdentifier();
}

LoginInfo::LoginInfo(std::string appIdIn, std::string deviceIdIn, std::string versionIn, int32_t osIn,
                     std::string pkNameIn)
    : LoginInfo(std::move(appIdIn)) {
  deviceId = std::move(deviceIdIn);
  version = std::move(versionIn);
  os = osIn;
  pkName = std::move(pkNameIn);
}

int32_t LoginInfo::GetOS() {
  std::string name = plat::DeviceInfo::PlatformName();
  // Two names are accepted for each platform. A name not listed here, such as "Linux", falls
  // through to the Android code.
  if (name == "iOS" || name == "IPhonePlayer") return Platform::IOS;
  if (name == "WebGL" || name == "WebGLPlayer") return Platform::WEBGL;
  return Platform::ANDROID;
}

// os and pkName are not checked, because pkName stays empty when the first constructor runs in a
// browser player.
bool LoginInfo::IsValid() const { return !appId.empty() && !deviceId.empty() && !version.empty(); }

std::string LoginInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["appId"] = appId;
  j["deviceId"] = deviceId;
  j["version"] = version;
  j["os"] = os;
  j["pkName"] = pkName;
  j["sdkVersion"] = sdkVersion;
  return j.dump();
}

}  // namespace orq
