#pragma once
// Stand-in for the ad mediation SDK: interstitial, rewarded and banner units. Loads answer after
// "ads-latency" with a fill drawn from "ads-fill"; every event is raised on the main thread and
// names its ad unit. What the game asks for is written to the "mediation" service log.
#include <map>
#include <memory>
#include <string>

#include "platform/standins/StandinEvent.h"

namespace plat {

struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // "INTER", "REWARDED", "BANNER"
  std::string networkName;
  std::string placement;
  double revenue = 0;       // US dollars
};

struct MediationErrorInfo {
  int code = 0;
  std::string codeName;  // "NoFill", "AdDisplayFailed", ...
  std::string message;
};

struct MediationReward {
  std::string label = "coins";
  int amount = 1;
};

class MediationSdk {
 public:
  enum class BannerPosition { BottomCenter, TopCenter };
  struct Color { float r = 1, g = 1, b = 1, a = 1; };

  static MediationSdk& Get();
  void Reset();  // tests: forget units, handlers and pending answers

  using InfoEvent = StandinEvent<const std::string&, const MediationAdInfo&>;
  using ErrorEvent = StandinEvent<const std::string&, const MediationErrorInfo&>;
  using DisplayErrorEvent = StandinEvent<const std::string&, const MediationErrorInfo&, const MediationAdInfo&>;

  StandinEvent<> OnSdkInitializedEvent;
  void SetSdkKey(const std::string& key) { sdkKey_ = key; }
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  void ShowMediationDebugger();

  InfoEvent OnInterstitialLoadedEvent, OnInterstitialDisplayedEvent, OnInterstitialHiddenEvent,
      OnInterstitialAdRevenuePaidEvent;
  ErrorEvent OnInterstitialLoadFailedEvent;
  DisplayErrorEvent OnInterstitialAdFailedToDisplayEvent;
  void LoadInterstitial(const std::string& adUnitId);
  bool IsInterstitialReady(const std::string& adUnitId) const;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "");

  InfoEvent OnRewardedAdLoadedEvent, OnRewardedAdDisplayedEvent, OnRewardedAdClickedEvent, OnRewardedAdHiddenEvent,
      OnRewardedAdRevenuePaidEvent;
  ErrorEvent OnRewardedAdLoadFailedEvent;
  DisplayErrorEvent OnRewardedAdFailedToDisplayEvent;
  StandinEvent<const std::string&, const MediationReward&, const MediationAdInfo&> OnRewardedAdReceivedRewardEvent;
  void LoadRewardedAd(const std::string& adUnitId);
  bool IsRewardedAdReady(const std::string& adUnitId) const;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                      const std::string& customData = "");

  InfoEvent OnBannerAdLoadedEvent, OnBannerAdClickedEvent, OnBannerAdRevenuePaidEvent;
  ErrorEvent OnBannerAdLoadFailedEvent;
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  bool IsBannerVisible(const std::string& adUnitId) const;

  // For tests and the debugger: load requests made for a unit so far.
  int LoadRequests(const std::string& adUnitId) const;
  // Revenue of every paid impression ("ads-revenue", default 0.0125 USD) and the network name.
  static double Revenue();
  static std::string NetworkName();

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Unit {
    State state = State::Idle;
    int loads = 0;
    bool bannerCreated = false, bannerVisible = false, bannerLoaded = false;
  };

  MediationSdk() = default;
  void Load(const std::string& adUnitId, const std::string& format);
  void Show(const std::string& adUnitId, const std::string& format, const std::string& placement);
  MediationAdInfo Info(const std::string& adUnitId, const std::string& format, const std::string& placement) const;
  void Record(const std::string& what, const std::string& adUnitId, const std::string& format) const;
  void LoadBanner(const std::string& adUnitId);

  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, Unit> units_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // pending answers check it after Reset
};

}  // namespace plat
