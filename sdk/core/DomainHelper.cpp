/*
 * Reads the backend hosts from settings, checks them and keeps the production and development sets
 * apart from the active domains. SetDomain copies one set into the active fields, so
 * LoadHostsFromSettings has to run first. The config host belongs to neither set and stays the
 * same when the environment changes.
 */
#include "sdk/core/DomainHelper.h"

#include <stdexcept>

#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "platform/system/Text.h"
#include "sdk/core/LoginInfo.h"
#include "sdk/core/RequestInfo.h"
#include "sdk/core/Uri.h"

namespace orq {

std::string DomainHelper::domainORQConfig;
std::string DomainHelper::domainORQ;
std::string DomainHelper::domainSSO;
std::string DomainHelper::domainGame;
std::string DomainHelper::domainAds;
std::string DomainHelper::productionMain_;
std::string DomainHelper::productionSSO_;
std::string DomainHelper::productionGame_;
std::string DomainHelper::productionAds_;
std::string DomainHelper::development_;

// Returns the trimmed text without trailing slashes, or nullopt when any check throws. The reason
// goes to error, which may be null and is left alone on success.
std::optional<std::string> DomainHelper::NormalizeHost(std::string_view value, std::string* error) {
  std::string text(plat::Trim(value));
  while (!text.empty() && text.back() == '/') text.pop_back();
  try {
    Uri uri(text);
    // A bare host is expected to report "/" as its path, so anything longer is refused.
    if (uri.path() != "/" || uri.hasQuery()) throw std::invalid_argument("a base address has no path or query");
    RequestInfo::CheckTransportSecurity(uri);
    return text;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

void DomainHelper::LoadHostsFromSettings() {
  auto read = [](const char* key) -> std::string {
    auto value = plat::Settings::Get(key);
    // Missing, empty and refused settings all end as an empty host, but only a refused one is
    // logged.
    if (!value || value->empty()) return "";
    std::string error;
    auto host = NormalizeHost(*value, &error);
    if (!host) {
      plat::Log::Error(std::string("ORQ setting ") + key + " refused: " + error);
      return "";
    }
    return *host;
  };
  domainORQConfig = read(SETTING_CONFIG);
  productionMain_ = read(SETTING_MAIN);
  productionSSO_ = read(SETTING_SSO);
  productionGame_ = read(SETTING_GAME);
  productionAds_ = read(SETTING_ADS);
  development_ = read(SETTING_DEVELOPMENT);
  // Loading makes production active, so a development choice has to be made again after a reload.
  SetDomain(Environment::Production);
}

// A value outside both cases leaves the active domains as they were.
void DomainHelper::SetDomain(Environment environment) {
  switch (environment) {
    case Environment::Production:
      domainORQ = productionMain_;
      domainSSO = productionSSO_;
      domainGame = productionGame_;
      domainAds = productionAds_;
      break;
    case Environment::Development:
      // Development serves all four roles from a single host.
      domainORQ = development_;
      domainSSO = development_;
      domainGame = development_;
      domainAds = development_;
      break;
  }
}

// Plain joining: no slash is added, so the api part must bring its own, and an empty domain yields
// just the api.
std::string DomainHelper::FormatUrl(std::string_view domain, std::string_view api) {
  return std::string(domain) + std::string(api);
}

}  // namespace orq
