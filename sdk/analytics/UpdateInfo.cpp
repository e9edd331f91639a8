/*
 * Fills an UpdateInfo from the reply's four keys; parsing comes first, so text that is rejected
 * leaves the target untouched.
 */
#include "sdk/analytics/UpdateInfo.h"

#include "platform/system/Json.h"

namespace orq {

void ReadEngineJson(std::string_view text, UpdateInfo& out) {
  auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "forceUpdate", out.forceUpdate);
  plat::json::ReadLenient(j, "version", out.version);
  plat::json::ReadLenient(j, "message", out.message);
  plat::json::ReadLenient(j, "link", out.link);
}

}  // namespace orq
