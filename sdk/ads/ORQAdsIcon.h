#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/ORQAdsStore.h"

namespace orq {

// An in-house icon ad shown after a delay.
class ORQAdsIcon : public plat::Component {
 public:
  std::optional<ORQAdsData> adsData;
  std::string adsImageBytes;  // the decoded picture's file
  bool iconBackgroundVisible = false;
  int delay = 10;
  std::function<void(ORQAdsIcon&)> onStateChanged;

  void Start() override;
  void OnClickAds();

 private:
  plat::Routine ShowAfterDelay();
  void Changed();
};

}  // namespace orq
