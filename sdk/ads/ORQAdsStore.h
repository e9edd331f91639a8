#pragma once
#include <optional>
#include <string>

#include "sdk/ads/Campaign.h"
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

// The media cache index: one slot per ad kind.
class ORQAdsStore {
 public:
  enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

  std::optional<ORQAdsData> icon, banner, square, adFullPortrait, adFullLandscape, videoPortrait, videoLandscape;

  // Records the item in the slot of its kind (kinds outside 1..7 are ignored).
  void UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& adsFolder);
  std::optional<ORQAdsData>* Slot(int32_t type);
  // The slot's ad when it is available.
  std::optional<ORQAdsData> Get(int32_t type) const;

  std::optional<ORQAdsData> GetIconAd() const { return Get(1); }
  std::optional<ORQAdsData> GetBannerAd() const { return Get(2); }
  std::optional<ORQAdsData> GetSquareAd() const { return Get(3); }
  std::optional<ORQAdsData> GetInterstitialAd(ScreenOrientation orientation) const;
  std::optional<ORQAdsData> GetVideoAd(ScreenOrientation orientation) const;

  // Compact JSON, slots in order, an empty slot as null.
  std::string ToJson() const;
  // Engine JSON rules: a null or incomplete slot stays empty; throws on bad JSON.
  static ORQAdsStore FromJson(const std::string& text);
};

}  // namespace orq
