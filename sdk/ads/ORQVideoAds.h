#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/ORQAdsStore.h"

namespace orq {

// A full-screen in-house video: the reward is paid when its countdown ends,
// then the close and install buttons appear.
class ORQVideoAds : public plat::Component {
 public:
  std::optional<ORQAdsData> adsData;
  std::string videoPath;          // what the player plays, "" when the file is missing
  bool playing = false;
  bool closeBtnVisible = false;
  bool installBtnVisible = false;
  std::string countDownText;
  bool countDownCircleVisible = true;
  float countDownFill = 1;
  float eslapseTime = 0;
  float waitTime = 15;
  std::function<void()> onClose;
  std::function<void()> onUserEarnedReward;
  std::function<void(ORQVideoAds&)> onStateChanged;

  static ORQVideoAds* Spawn(const plat::Template& tpl, const ORQAdsData& adsData,
                            std::function<void()> onUserEarnedReward, std::function<void()> onClose);
  void Init(const ORQAdsData& ad, std::function<void()> reward, std::function<void()> close);
  void Start() override;
  void OnClickAds();
  void OnClickClose();
  bool rewardPaid() const { return rewarded_; }

 private:
  plat::Routine CountDown();
  void Changed();
  bool closed_ = false;
  bool rewarded_ = false;
};

}  // namespace orq
