/*
 * Pairs a referrer with device identity; the login constructor copies four fields out of LoginInfo
 * and delegates to the plain one, so later login changes do not show here.
 */
#include "sdk/analytics/ReferrerData.h"

namespace orq {

ReferrerData::ReferrerData(std::string appIdIn, std::string deviceIdIn, int32_t osIn, std::string versionIn,
                           std::string referrerIn)
    : appId(std::move(appIdIn)),
      deviceId(std::move(deviceIdIn)),
      os(osIn),
      version(std::move(versionIn)),
      referrer(std::move(referrerIn)) {}

ReferrerData::ReferrerData(const LoginInfo& info, std::string referrerIn)
    : ReferrerData(info.appId, info.deviceId, info.os, info.version, std::move(referrerIn)) {}

}  // namespace orq
