#pragma once
// What the screens ask of the ad layer and the platform services, in one place. The base class
// is the game without those layers (no ad is ever ready, tracking does nothing but the SDK's
// ads log); the app installs the implementation that forwards to the ads manager, the banner,
// the cloud-service bridge and the SDK tracking, and tests install fakes.
#include <functional>
#include <string>

namespace game {

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  using Action = std::function<void()>;

  // Ads manager.
  virtual bool IsInterstitialReady(const std::string& placement);
  virtual void ShowInterstitial(Action onInterstitialClose, const std::string& placement);
  virtual bool IsRewardVideoAdsReady(const std::string& placement);
  virtual void ShowVideoReward(Action onUserEarnedReward, Action onAdClosed, const std::string& placement);
  virtual void HideBannerAds();
  // What the splash waits for: the mediation SDK has started, the app-open ad is over.
  virtual bool MediationInitDone() { return false; }
  virtual bool OpenAdsDone() { return false; }
  // The interstitial whose close action is running failed to display: nothing was viewed.
  virtual bool InterstitialDisplayFailed() { return false; }

  // Collapsible banner.
  virtual void CollapsibleLoadAd(bool isCollapse);
  virtual void CollapsibleHideAd();
  virtual void CollapsibleDestroyBannerView();
  virtual bool FirstInGamePlay() { return firstInGamePlay_; }
  virtual void SetFirstInGamePlay(bool v) { firstInGamePlay_ = v; }

  // Cloud-service bridge and SDK tracking.
  virtual void TrackAdsReward(const std::string& placement, int show, int view);
  virtual void TrackAdsInterstitial(const std::string& placement);
  // The SDK's ads log: ad type 1 interstitial, 2 rewarded; action 1 show, 3 view.
  virtual void AdsLog(int level, int adType, const std::string& placement, const std::string& userType, int action);
  virtual int PlayerClassifyLevel();
  virtual void LogLevelEnd();
  virtual void LogLevelWin();
  virtual bool IsTestDevice();

  // Notice controller: opens the coin shop panel.
  virtual void ShowShop();
  // Appends an action to the OK button of the first notice pop-up on screen; false when none.
  virtual bool AddNoticeOkAction(Action action);

  // The installed services (the base behaviour when none is installed). Not owned.
  static ScreenServices& Get();
  static void Install(ScreenServices* services);

 private:
  bool firstInGamePlay_ = false;
};

}  // namespace game
