#pragma once
#include <string>
#include <string_view>

namespace plat {

class DeviceInfo {
 public:
  // Random 32-hex id made once and kept in the data folder file "device_id".
  static std::string DeviceUniqueIdentifier();
  // From LC_ALL / LC_MESSAGES / LANG: "English", "Vietnamese", "German", ...; unknown -> "English".
  static std::string SystemLanguage();
  // "vi_VN.UTF-8" -> "Vietnamese", "zh_TW" -> "ChineseTraditional"; unknown or "C" -> "English".
  static std::string LanguageNameForLocale(std::string_view locale);
  static std::string AppVersion();         // from the build, unless set
  static std::string PackageIdentifier();  // from the build, unless set
  // A game other than this one names itself (its version and package id go to its backend).
  static void SetAppIdentity(std::string version, std::string packageId);
  static std::string PlatformName();       // "Linux"
  static std::string OperatingSystem();    // e.g. "Linux 6.1.0-18-amd64 x86_64"
};

}  // namespace plat
