#pragma once
// The screens' services in the running game: the ads manager, the collapsible banner, the
// cloud-service bridge, the SDK tracking, the classification and the notice controller.
#include "game/ui/ScreenServices.h"

namespace game {

class GameScreenServices : public ScreenServices {
 public:
  bool IsInterstitialReady(const std::string& placement) override;
  void ShowInterstitial(Action onInterstitialClose, const std::string& placement) override;
  bool IsRewardVideoAdsReady(const std::string& placement) override;
  void ShowVideoReward(Action onUserEarnedReward, Action onAdClosed, const std::string& placement) override;
  void HideBannerAds() override;
  bool MediationInitDone() override;
  bool OpenAdsDone() override;
  bool InterstitialDisplayFailed() override;

  void CollapsibleLoadAd(bool isCollapse) override;
  void CollapsibleHideAd() override;
  void CollapsibleDestroyBannerView() override;
  bool FirstInGamePlay() override;
  void SetFirstInGamePlay(bool v) override;

  void TrackAdsReward(const std::string& placement, int show, int view) override;
  void TrackAdsInterstitial(const std::string& placement) override;
  int PlayerClassifyLevel() override;
  void LogLevelEnd() override;
  void LogLevelWin() override;
  bool IsTestDevice() override;

  void ShowShop() override;
  bool AddNoticeOkAction(Action action) override;
};

}  // namespace game
