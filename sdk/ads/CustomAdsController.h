/*
 * Gives the ad manager one global access point. The pointer is claimed in Start and released in
 * OnDestroy, while readiness checks and show calls go unchanged to ORQAdManager.
 */
#pragma once
#include "sdk/ads/ORQAdManager.h"

namespace orq {

// The single-instance facade that survives scene loads.
class CustomAdsController : public ORQAdManager {
 public:
  static CustomAdsController* instance;
  // Null until Start has run and again after the holder is destroyed, so callers have to check it.
  static CustomAdsController* Instance() { return instance; }

  void Start() override;
  void OnDestroy() override;
  bool IsRewardVideoAdsReady() override { return ORQAdManager::IsRewardVideoAdsReady(); }
  bool IsInterstitialReady() override { return ORQAdManager::IsInterstitialReady(); }
  bool CanShowAds(const std::string& adsName) override { return ORQAdManager::CanShowAds(adsName); }
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
    ORQAdManager::ShowVideoAds(std::move(onUserEarnedReward), std::move(onAdClosed));
  }
  void ShowInterstitial(std::function<void()> onShowCompleted, std::function<void()> onAdClosed) override {
    ORQAdManager::ShowInterstitial(std::move(onShowCompleted), std::move(onAdClosed));
  }
};

}  // namespace orq
