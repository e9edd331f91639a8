#pragma once
// The mediation SDK behind IAdsInterface: keeps one interstitial and one rewarded ad loaded
// (retrying with back-off), shows them, owns the bottom banner, and turns the SDK's events into
// the pacing bookkeeping, the callers' actions and revenue reports.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/IAdsInterface.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace plat {
struct MediationAdInfo;
struct MediationErrorInfo;
}  // namespace plat

namespace game {

class MediationAdsController : public plat::Component, public IAdsInterface {
 public:
  static constexpr const char* INIT_CONSENT = "init_consent";
  static constexpr int MAX_BACKOFF_EXPONENT = 6;
  static constexpr float APP_OPEN_HANDOVER_DELAY = 0.25f;

  bool debugLog = true;
  bool isBannerShowing = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  AdAction OnUserEarnedReward;
  AdAction OnAdsClose;
  AdAction OnInterstitialClose;
  std::string nameAds;

  // 2^min(6, failures) seconds.
  static double RetryDelay(int failures);

  bool IsVideoRewardAdsReady() override;
  void LoadRewardedVideo() override;
  void ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) override;
  bool IsInterstitialAdsReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial(AdAction onInterstitialClose, std::string adsName) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShowwed() override;
  void LoadRewardedAd();

  void TrackAdRevenue(const std::string& adUnitId, const plat::MediationAdInfo& impressionData);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void OnInterstitialLoadFailed(const plat::MediationErrorInfo& error);
  void OnInterstitialHidden();
  void FinishInterstitialClose();
  void RunCloseAfterDisplayFailure();
  void OnRewardedLoadFailed(const plat::MediationErrorInfo& error);
  void OnRewardReceived();
  void OnRewardedHidden();
  plat::Routine RetryInterstitial(float delay);
  plat::Routine RetryRewarded(float delay);
  plat::Routine DelayedInterstitialClose(float delay);

  bool started_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace game
