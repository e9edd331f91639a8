#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/ads/IAdsInterface.h"

namespace orq {

class AdInhouseController;

// A facade that lets the ads host decide, per request, between the maker's
// own ad and a mediation network ad.
class ORQAdManager : public plat::Component {
 public:
  AdInhouseController* adInhouseController = nullptr;  // set in the scene; else the single instance
  std::vector<IAdsInterface*> adOutHouseController;

  void Start() override;
  virtual bool IsRewardVideoAdsReady();
  virtual bool IsInterstitialReady();
  virtual bool CanShowAds(const std::string& adsName);
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
  virtual void ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed);

 protected:
  AdInhouseController* InHouse() const;
  // The first ready out-house provider, or none.
  IAdsInterface* ReadyOutHouse(bool video) const;
  void DecideInterstitial(int source, std::function<void()> onShowCompleted, std::function<void()> onAdClosed);
  void DecideVideo(int source, std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
};

}  // namespace orq
