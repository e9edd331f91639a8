#pragma once
#include <string>

#include "sdk/ads/ORQAdsType.h"

namespace orq {

// One cached in-house ad.
class ORQAdsData {
 public:
  ORQAdsData() = default;
  ORQAdsData(std::string id, ORQAdsType type, std::string fileName, std::string urlRedirect, std::string filePath)
      : id(std::move(id)), type(type), fileName(std::move(fileName)), urlRedirect(std::move(urlRedirect)),
        filePath(std::move(filePath)) {}

  std::string id;  // campaign id
  ORQAdsType type = ORQAdsType::Icon;
  std::string fileName;
  std::string urlRedirect;
  std::string filePath;

  // A path is set and a file lies there.
  bool IsAvailable() const;
  std::string GetAdsPath() const { return filePath; }
  std::string ToJson() const;  // engine JSON, for log lines
};

}  // namespace orq
