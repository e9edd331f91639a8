/*
 * Lets calling code load, test and show rewarded, interstitial and banner ads without depending on
 * a particular provider; MediationAdsController implements it.
 */
#pragma once
// An ad provider held by the ads manager.
#include <functional>
#include <string>

namespace game {

using AdAction = std::function<void()>;

class IAdsInterface {
 public:
  // Virtual, so deleting a provider through this interface runs the implementing class's
  // destructor.
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) = 0;
  virtual bool IsInterstitialAdsReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(AdAction onInterstitialClose, std::string adsName) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShowwed() = 0;
};

}  // namespace game
