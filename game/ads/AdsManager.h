#pragma once
// Every full-screen ad of the game goes through here, by placement: readiness from the providers,
// pacing from the classification record and counters kept in the preferences.
#include <string>
#include <vector>

#include "game/ads/IAdsInterface.h"
#include "platform/engine/SingleInstance.h"

namespace game {

class AdsManager : public plat::SingleInstance<AdsManager> {
 public:
  static inline AdsManager* Instance = nullptr;

  // The interstitial placements whose counters the daily reset clears.
  static constexpr const char* INTERSTITIAL_PLACEMENTS[] = {"win_to_next", "lose_to_replay", "gameplay_to_replay",
                                                            "gameplay_to_home"};
  static constexpr const char* COUNT_INTERSTITIAL_SHOW = "Count_Interstitial_Show";

  std::vector<IAdsInterface*> adsManager;  // the first one also serves the banner
  std::string dataPath;
  const std::string countQuataAdsReward = "count_ads_reward";
  const std::string countQuataAdsInterstitial = "count_ads_interstitial";
  const std::string nextTimeShowInterstitialAds = "next_time_show_ads_interstitial";
  bool isShowInterstitial = false;
  bool isShowrewarded = false;
  bool shouldShowOpenOnClose = false;
  // Set while an interstitial's close action runs for an ad that failed to display: the flow
  // goes on, but there is no view to report.
  bool interstitialDisplayFailed = false;

  // What the splash waits for (the scene loader reads these).
  bool isMediationInitDone = false;
  bool isOpenAdsDone = false;

  bool IsRewardVideoAdsReady(const std::string& adsName);
  void ShowVideoReward(AdAction onUserEarnedReward, AdAction onAdClosed, const std::string& adsName);
  bool IsInterstitialReady(const std::string& adsName);
  void ShowInterstitial(AdAction onInterstitialClose, const std::string& adsName);
  void ShowBannerAds();
  void HideBannerAds();
  bool IsBannerShowwed();

  // Bookkeeping the provider runs on its SDK's events.
  void OnInterstitialClosed(const std::string& adsName);
  void OnRewardPaid();
  void OnRewardedClosed();

  // ToolHelper::ConvertToUnixTimeNow() truncated to whole seconds.
  static int WholeSecondsNow();
  static int MaxLevelUnlock();

  void Awake() override;
  void OnEnable() override;

  // Fills the provider list from the direct children, in child order.
  void RegisterProviders();
  void DailyReset();

 private:
  bool enabledOnce_ = false;
};

}  // namespace game
