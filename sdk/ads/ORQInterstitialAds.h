#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/ORQAdsStore.h"

namespace orq {

// A full-screen in-house picture whose close button appears after a countdown.
// The state below is what a skin draws (see AdViewSkin); the logic needs none.
class ORQInterstitialAds : public plat::Component {
 public:
  std::optional<ORQAdsData> adsData;
  std::string adsImageBytes;      // the picture file, "" when missing
  bool adsImageVisible = false;
  bool closeBtnVisible = false;
  std::string countDownText;
  bool countDownCircleVisible = false;
  float countDownFill = 1;        // the circle's fill amount
  float eslapseTime = 0;
  float waitTime = 5;
  std::function<void()> onClose;
  // Called after every change of the state above (a visible skin redraws).
  std::function<void(ORQInterstitialAds&)> onStateChanged;

  static ORQInterstitialAds* Spawn(const plat::Template& tpl, const ORQAdsData& adsData, std::function<void()> onClose);
  void Init(const ORQAdsData& ad, std::function<void()> close);
  void Start() override;
  void OnClickAds();
  void OnClickClose();

 private:
  plat::Routine CountDown();
  void Changed();
  bool closed_ = false;
};

}  // namespace orq
