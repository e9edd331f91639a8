#pragma once
#include <functional>

namespace orq {

// An ad provider: the in-house controller or a mediation adapter of the game.
class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() = 0;
  virtual bool IsInterstitialAdsReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
  virtual void ShowInterstitial(std::function<void()> onAdClosed) = 0;
};

}  // namespace orq
