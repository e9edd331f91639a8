/*
 * Holds one app-open ad at a time and offers it at two moments: from a delayed coroutine on the
 * splash scene, and from the app-state event when the game returns to the foreground. A failed
 * load or a closed ad sets isOpenAdsDone on the ads manager, and closing an ad also starts the
 * next load. A return to the foreground first clears the banners and the native ad off the screen;
 * OnClosed later reads shouldShowNativeAgain to decide whether the collapsible banner is
 * requested.
 */
#include "game/ads/AppOpenAdsController.h"

#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/CollapsibleBanner.h"
#include "game/ads/MediationAdsController.h"
#include "game/ads/NativeAdsController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/standins/AppOpenAd.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/WallClock.h"

namespace game {

namespace {

constexpr const char* kSplash = "Splash";

std::string ActiveSceneName() {
  plat::Scene* scene = plat::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

void OpenAdsDone() {
  if (AdsManager::Instance) AdsManager::Instance->isOpenAdsDone = true;
}

std::string FormatAmount(float amount) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(amount));
  return buf;
}

}  // namespace

void AppOpenAdsController::Awake() {
  if (!ClaimInstance(true)) return;
  claimed_ = true;
  appStateId_ = plat::AppStateEventNotifier::AppStateChanged().Add([this](plat::AppState s) { OnAppStateChanged(s); });
  // MediationAdsController stores this key once its SDK is initialised and calls LoadAd itself on
  // that first run; later starts load right here.
  if (plat::Prefs::HasKey(MediationAdsController::INIT_CONSENT)) {
    LoadAd();
  } else {
    plat::Log::Info("Chưa init consent");
    firstStart_ = true;
    OpenAdsDone();  // the splash waits for no app-open ad on the very first start
  }
}

void AppOpenAdsController::OnDestroy() {
  // A duplicate that lost ClaimInstance never subscribed and its appStateId_ is still 0, so only
  // the claiming instance may remove a handler.
  if (claimed_) plat::AppStateEventNotifier::AppStateChanged().Remove(appStateId_);
  DestroyAd();
}

void AppOpenAdsController::LoadAd() {
  DestroyAd();
  plat::Log::Info("Loading app open ad.");
  // The load may finish after this component is gone, so the callback holds a Ref it can test
  // instead of a bare this.
  plat::Ref<AppOpenAdsController> self(this);
  plat::AppOpenAd::Load(AdsSettings::AppOpenUnitId(), plat::AdRequest{},
                        [self](std::shared_ptr<plat::AppOpenAd> ad, std::optional<plat::AdError> error) {
                          if (self) self->OnLoaded(std::move(ad), error ? &*error : nullptr);
                        });
}

void AppOpenAdsController::OnLoaded(std::shared_ptr<plat::AppOpenAd> ad, const plat::AdError* error) {
  if (error != nullptr) {
    plat::Log::Error("App open ad failed to load an ad with error : " + error->ToString());
    OpenAdsDone();
    return;
  }
  if (!ad) {
    plat::Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
    OpenAdsDone();
    return;
  }
  plat::Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
  _appOpenAd = std::move(ad);
  // The lifetime counts from the arrival of the ad: one loaded at 10:00 is refused by ShowAd from
  // 14:00 on.
  _expireTime = plat::WallClock::Now() + TIMEOUT;
  RegisterEventHandlers(*_appOpenAd);
  StartCoroutine(ShowOnSplash());
}

plat::Routine AppOpenAdsController::ShowOnSplash() {
  co_await plat::Wait(SPLASH_SHOW_DELAY);
  const bool loading = isSceneLoading ? isSceneLoading() : false;
  // Tested after the wait, because during those two seconds the scene may have changed or ShowAd
  // may already have been called.
  if (!isDisplayOpenAds && !firstStart_ && ActiveSceneName() == kSplash && !loading) ShowAd(false);
}

void AppOpenAdsController::ShowAd(bool) {
  isDisplayOpenAds = true;
  if (_appOpenAd && _appOpenAd->CanShowAd() && plat::WallClock::Now() < _expireTime) {
    plat::Log::Info("Showing app open ad.");
    _appOpenAd->Show();
  } else {
    plat::Log::Error("App open ad is not ready yet.");
  }
}

void AppOpenAdsController::DestroyAd() {
  if (!_appOpenAd) return;
  plat::Log::Info("Destroying app open ad.");
  _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AppOpenAdsController::RegisterEventHandlers(plat::AppOpenAd& ad) {
  ad.OnAdFullScreenContentClosed.Add([this] { OnClosed(); });
  ad.OnAdFullScreenContentFailed.Add([this](const plat::AdError& e) {
    shouldShowNativeAgain = false;
    plat::Log::Error("App open ad failed to open full screen content with error : " + e.ToString());
  });
  ad.OnAdPaid.Add([&ad](const plat::AdValue& value) {
    // Value is in millionths of the currency unit: 1250000 becomes 1.25.
    const float amount = static_cast<float>(value.Value) / 1000000.0f;
    plat::Log::Info("App open ad paid " + FormatAmount(amount) + " " + value.CurrencyCode + ".");
    plat::AttributionAdRevenue record;
    record.source = plat::AttributionSdk::SourceMobileAds;
    record.SetRevenue(amount, value.CurrencyCode);
    record.adRevenueNetwork = ad.GetResponseInfo().adSourceName;
    plat::Log::Info("App open ad revenue " + std::to_string(value.Value) + " micros " + value.CurrencyCode);
    plat::AttributionSdk::Get().TrackAdRevenue(record);
  });
  ad.OnAdImpressionRecorded.Add([] { plat::Log::Info("App open ad recorded an impression."); });
  ad.OnAdClicked.Add([] { plat::Log::Info("App open ad was clicked."); });
  ad.OnAdFullScreenContentOpened.Add([] { plat::Log::Info("App open ad full screen content opened."); });
}

void AppOpenAdsController::OnClosed() {
  plat::Log::Info("App open ad full screen content closed.");
  OpenAdsDone();
  // The replacement also ends in ShowOnSplash, but ShowAd has already set isDisplayOpenAds, so it
  // is kept for a return to the foreground.
  LoadAd();
  if (ActiveSceneName() != kSplash && !shouldShowNativeAgain && CollapsibleBanner::Instance) {
    CollapsibleBanner::Instance->LoadAd(true);
  }
  shouldShowNativeAgain = false;
}

void AppOpenAdsController::OnAppStateChanged(plat::AppState state) {
  const bool background = state == plat::AppState::Background;
  plat::Log::Info(std::string("App State changed to : ") + (background ? "Background" : "Foreground"));
  if (background) {
    // Remembers a real trip to the background; a Foreground event without one shows nothing.
    isReDisplayOpenAds = true;
    return;
  }
  AdsManager* manager = AdsManager::Instance;
  // A rewarded or interstitial ad still covers the screen, so the app-open ad is put off:
  // MediationAdsController reads shouldShowOpenOnClose when that ad is hidden and calls ShowAd
  // then.
  if (manager && (manager->isShowrewarded || manager->isShowInterstitial)) {
    manager->shouldShowOpenOnClose = true;
    isReDisplayOpenAds = false;
    return;
  }
  if (!isReDisplayOpenAds) return;
  if (manager) manager->HideBannerAds();
  if (CollapsibleBanner::Instance) CollapsibleBanner::Instance->HideAd();
  if (auto* native = plat::GameObject::FindObjectOfType<NativeAdsController>()) {
    // Tells OnClosed that a native ad was on screen, so it does not request the collapsible
    // banner.
    shouldShowNativeAgain = true;
    native->gameObject()->SetActive(false);
  }
  plat::Log::Info("Show Open Ads here");
  ShowAd(true);
  isReDisplayOpenAds = false;
}

}  // namespace game
