/*
 * Holds the fields of an update check and writes them as compact JSON.
 */
#include "sdk/analytics/GetUpdateAppRequest.h"

#include <nlohmann/json.hpp>

namespace orq {

GetUpdateAppRequest::GetUpdateAppRequest(std::string appIdIn, int32_t osIn, std::string versionIn, std::string langIn,
                                         std::string sdkVersionIn)
    : appId(std::move(appIdIn)),
      os(osIn),
      version(std::move(versionIn)),
      lang(std::move(langIn)),
      sdkVersion(std::move(sdkVersionIn)) {}

std::string GetUpdateAppRequest::ToEngineJson() const {
  // The ordered type keeps keys as inserted, so the order of these assignments is the order in the
  // body.
  nlohmann::ordered_json j;
  j["appId"] = appId;
  j["os"] = os;
  j["version"] = version;
  j["lang"] = lang;
  j["sdkVersion"] = sdkVersion;
  // Broken UTF-8 is replaced, not thrown on.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
