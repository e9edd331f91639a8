/*
 * Checks a cached ad's media file and writes the ad as one-line JSON.
 */
#include "sdk/ads/ORQAdsData.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace orq {

bool ORQAdsData::IsAvailable() const {
  std::error_code ec;
  // Passing ec makes a file system error count as not available instead of throwing.
  return !filePath.empty() && std::filesystem::is_regular_file(filePath, ec);
}

std::string ORQAdsData::ToJson() const {
  nlohmann::ordered_json j;
  j["id"] = id;
  j["type"] = static_cast<int32_t>(type);
  j["fileName"] = fileName;
  j["urlRedirect"] = urlRedirect;
  j["filePath"] = filePath;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
