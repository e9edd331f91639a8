#pragma once
// The app-open ad: once on the splash at start-up and when the player comes back to the app.
// A loaded ad expires after four hours.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"

namespace plat {
class AppOpenAd;
struct AdError;
enum class AppState;
}  // namespace plat

namespace game {

class AppOpenAdsController : public plat::SingleInstance<AppOpenAdsController> {
 public:
  static inline AppOpenAdsController* Instance = nullptr;
  static constexpr std::chrono::hours TIMEOUT{4};
  static constexpr float SPLASH_SHOW_DELAY = 2.0f;

  std::chrono::system_clock::time_point _expireTime{};
  std::shared_ptr<plat::AppOpenAd> _appOpenAd;
  bool isDisplayOpenAds = false;
  bool isReDisplayOpenAds = false;
  bool shouldShowNativeAgain = false;

  // The scene loader's "is loading" flag (the splash stops waiting once it loads a scene).
  std::function<bool()> isSceneLoading;

  void LoadAd();
  void ShowAd(bool canBackGround);
  void DestroyAd();
  void OnAppStateChanged(plat::AppState state);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLoaded(std::shared_ptr<plat::AppOpenAd> ad, const plat::AdError* error);
  void RegisterEventHandlers(plat::AppOpenAd& ad);
  void OnClosed();
  plat::Routine ShowOnSplash();

  int appStateId_ = 0;
  bool claimed_ = false;
  // The very first start of the game (no consent stored yet): a new player is not welcomed
  // back with an ad on the splash; the ad loaded then waits for the first return to the app.
  bool firstStart_ = false;
};

}  // namespace game
