/*
 * Writes the report body as compact JSON with keys in insertion order, replacing invalid UTF-8
 * instead of throwing.
 */
#include "sdk/ads/ActionAdsData.h"

#include <nlohmann/json.hpp>

namespace orq {

std::string ActionAdsData::ToEngineJson() const {
  nlohmann::ordered_json j;
  j["campId"] = campId;
  j["act"] = static_cast<int32_t>(act);
  j["type"] = type;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
