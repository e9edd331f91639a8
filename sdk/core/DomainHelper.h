#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/Environment.h"

namespace orq {

// Process-wide backend base addresses (scheme + host, no trailing slash).
// The host values are settings; nothing here is built in.
class DomainHelper {
 public:
  static std::string domainORQConfig;  // configuration host, never switched
  static std::string domainORQ;
  static std::string domainSSO;
  static std::string domainGame;
  static std::string domainAds;

  // Setting keys of the six host values.
  static constexpr const char* SETTING_CONFIG = "orq.host.config";
  static constexpr const char* SETTING_MAIN = "orq.host.main";
  static constexpr const char* SETTING_SSO = "orq.host.sso";
  static constexpr const char* SETTING_GAME = "orq.host.game";
  static constexpr const char* SETTING_ADS = "orq.host.ads";
  static constexpr const char* SETTING_DEVELOPMENT = "orq.host.development";

  // Reads the six hosts from plat::Settings and resets the switchable fields
  // to production. A refused value (not https, or plain http off loopback)
  // is logged as an error and left empty.
  static void LoadHostsFromSettings();
  static void SetDomain(Environment environment);
  static std::string FormatUrl(std::string_view domain, std::string_view api);

  // "https://host[:port]" from a setting text, or none with *error set.
  static std::optional<std::string> NormalizeHost(std::string_view value, std::string* error);

 private:
  static std::string productionMain_, productionSSO_, productionGame_, productionAds_, development_;
};

}  // namespace orq
