/*
 * Reads the reply's two keys into a ConfigResponse, after the text has been parsed as an object.
 */
#include "sdk/core/ConfigResponse.h"

#include "platform/system/Json.h"

namespace orq {

void ReadEngineJson(std::string_view text, ConfigResponse& out) {
  auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "environment", out.environment);
  plat::json::ReadLenient(j, "data", out.data);
}

}  // namespace orq
