#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ads/Campaign.h"
#include "sdk/ads/ORQAdsType.h"
#include "sdk/core/ISerializableObject.h"
#include "sdk/core/ORQService.h"

namespace orq {

// Body of a show / click report.
class ActionAdsData : public ISerializableObject {
 public:
  enum class AdsActionType : int32_t { Show = 1, Click = 2 };

  ActionAdsData(std::string campId, AdsActionType act, int32_t type) : campId(std::move(campId)), act(act), type(type) {}

  std::string campId;
  AdsActionType act;
  int32_t type;

  std::string ToEngineJson() const override;
};

// Client of the ads host. Every request needs a login: while logged out
// nothing is sent and no callback runs.
class ORQAds {
 public:
  static std::string RequestAdsUrl();
  static std::string LoadAdsUrl();  // with "{0}" for the kind
  static std::string ActionAdUrl();
  static std::string GetAdSourceUrl();

  // onComplete gets none for an empty body.
  static void RequestAdsCampaign(std::function<void(std::optional<Campaign>)> onComplete, ErrorCallback errorCallback);
  static void LoadAds(int32_t type, std::function<void(std::optional<Campaign>)> onComplete,
                      ErrorCallback errorCallback);
  static void ActionAds(ActionAdsData::AdsActionType act, int32_t type, const std::string& campId,
                        std::function<void()> onComplete = nullptr, ErrorCallback errorCallback = nullptr);
  // The host's choice for a kind; OutHouse for a reply that is not an integer and on any failure.
  static void GetAdSource(int32_t type, std::function<void(AdSourceType)> onComplete);
};

}  // namespace orq
