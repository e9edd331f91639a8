/*
 * Runs the mediation SDK through its events: OnEnable starts it, OnSdkInitialized registers the ad
 * handlers and makes the first loads, and from then on a hidden, failed or undisplayable
 * full-screen ad leads to the next load. The Show methods store the callers' actions and raise a
 * showing flag on the ads manager, which the hidden and display-failure handlers lower again.
 * AppOpenAdsController reads those flags and may set shouldShowOpenOnClose, which the hidden
 * handlers here turn into an app-open ad. Paid events pass through TrackAdRevenue to attribution
 * and analytics.
 */
#include "game/ads/MediationAdsController.h"

#include <algorithm>

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/AppOpenAdsController.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/MediationSdk.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "sdk/analytics/ORQAnalytics.h"

namespace game {

namespace {

plat::MediationSdk& Sdk() { return plat::MediationSdk::Get(); }

// Adds a handler and stores its removal as a plain function, so OnDestroy can undo subscriptions
// of different event types in one loop. The stored function refers to the event itself, so the
// event has to outlive it; the ones passed here belong to the object returned by Sdk().
template <class Event, class Handler>
void Subscribe(std::vector<std::function<void()>>& unsubscribe, Event& event, Handler handler) {
  const int id = event.Add(std::move(handler));
  unsubscribe.push_back([&event, id] { event.Remove(id); });
}

}  // namespace

double MediationAdsController::RetryDelay(int failures) {
  // One failure gives 2 s, three give 8 s, and six or more stay at 64 s. The clamp also keeps the
  // shift valid for negative or very large counts.
  return static_cast<double>(1 << std::clamp(failures, 0, MAX_BACKOFF_EXPONENT));
}

// ---------------------------------------------------------------- start

void MediationAdsController::OnEnable() {
  // Re-enabling the component must not subscribe a second time, or one SDK event would be handled
  // twice.
  if (started_) return;
  started_ = true;
  // Subscribed before InitializeSdk, so the event cannot fire unheard; the key also has to be set
  // before the start.
  Subscribe(unsubscribe_, Sdk().OnSdkInitializedEvent, [this] { OnSdkInitialized(); });
  Sdk().SetSdkKey(AdsSettings::MediationSdkKey());
  Sdk().InitializeSdk();
}

void MediationAdsController::OnDestroy() {
  // The handlers capture this, so they have to leave the SDK's events before the component goes
  // away.
  for (auto& f : unsubscribe_) f();
  unsubscribe_.clear();
}

void MediationAdsController::OnSdkInitialized() {
  // First run: AppOpenAdsController found no key in Awake and skipped its load, so the load is
  // started from here. Once the key is stored, later starts load in Awake and this branch is
  // passed over.
  if (!plat::Prefs::HasKey(INIT_CONSENT)) {
    if (AppOpenAdsController::Instance) AppOpenAdsController::Instance->LoadAd();
    plat::Prefs::SetInt(INIT_CONSENT, 1);
  }
  // The interstitial and rewarded steps register their handlers before asking for their first ad,
  // so the result of that load is already handled.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  plat::AttributionSdk::Get().Start({AdsSettings::AttributionAppToken(), "production"});
  plat::Log::Info("Mediation SDK initialized");
  if (debugLog) Sdk().ShowMediationDebugger();
  if (AdsManager::Instance) AdsManager::Instance->isMediationInitDone = true;
}

// ---------------------------------------------------------------- interstitial

void MediationAdsController::InitializeInterstitialAds() {
  auto& s = Sdk();
  Subscribe(unsubscribe_, s.OnInterstitialLoadedEvent, [this](const std::string&, const plat::MediationAdInfo&) {
    plat::Log::Info("Loaded");
    plat::Log::Info("Interstitial loaded");
    // A success ends the series of failures, so the next one waits 2 s again.
    interstitialRetryAttempt = 0;
  });
  Subscribe(unsubscribe_, s.OnInterstitialLoadFailedEvent,
            [this](const std::string&, const plat::MediationErrorInfo& e) { OnInterstitialLoadFailed(e); });
  Subscribe(unsubscribe_, s.OnInterstitialAdFailedToDisplayEvent,
            [this](const std::string&, const plat::MediationErrorInfo& e, const plat::MediationAdInfo&) {
              plat::Log::Info("Interstitial failed to display with error code: " + e.codeName);
              // Lowered before the close action runs, so that code already sees no interstitial
              // showing; the replacement is requested last.
              if (AdsManager::Instance) AdsManager::Instance->isShowInterstitial = false;
              RunCloseAfterDisplayFailure();
              LoadInterstitial();
            });
  Subscribe(unsubscribe_, s.OnInterstitialHiddenEvent,
            [this](const std::string&, const plat::MediationAdInfo&) { OnInterstitialHidden(); });
  Subscribe(unsubscribe_, s.OnInterstitialAdRevenuePaidEvent,
            [this](const std::string& unit, const plat::MediationAdInfo& info) {
              plat::Log::Info("Interstitial revenue paid");
              TrackAdRevenue(unit, info);
            });
  LoadInterstitial();
}

void MediationAdsController::OnInterstitialLoadFailed(const plat::MediationErrorInfo& error) {
  // Counted before the delay is computed, so the first failure waits 2 s rather than 1 s.
  ++interstitialRetryAttempt;
  const double delay = RetryDelay(interstitialRetryAttempt);
  plat::Log::Info("Load failed: " + error.codeName + "\nRetrying in " + std::to_string(static_cast<int>(delay)) +
                  "s...");
  plat::Log::Info("Interstitial failed to load with error code: " + error.codeName);
  StartCoroutine(RetryInterstitial(static_cast<float>(delay)));
}

plat::Routine MediationAdsController::RetryInterstitial(float delay) {
  // Waits in real time, so a paused game clock does not hold up the retry.
  co_await plat::WaitRealtime(delay);
  LoadInterstitial();
}

void MediationAdsController::OnInterstitialHidden() {
  AdsManager* manager = AdsManager::Instance;
  // The app came back to the foreground while the interstitial was up, and AppOpenAdsController
  // left its ad for this moment. The flag is cleared so that it serves one return only, and the
  // close steps follow 0.25 s later instead of at once.
  if (manager && manager->shouldShowOpenOnClose) {
    if (AppOpenAdsController::Instance) AppOpenAdsController::Instance->ShowAd(true);
    manager->shouldShowOpenOnClose = false;
    StartCoroutine(DelayedInterstitialClose(APP_OPEN_HANDOVER_DELAY));
    return;
  }
  FinishInterstitialClose();
}

plat::Routine MediationAdsController::DelayedInterstitialClose(float delay) {
  co_await plat::WaitRealtime(delay);
  FinishInterstitialClose();
}

// Last stage of a closed interstitial, reached directly or after the handover delay. The caller's
// action runs first, and the ads manager is looked up again afterwards because that action is
// outside code.
void MediationAdsController::FinishInterstitialClose() {
  plat::Log::Info("Interstitial dismissed");
  if (OnInterstitialClose) OnInterstitialClose();
  if (AdsManager::Instance) AdsManager::Instance->OnInterstitialClosed(nameAds);
  // Cleared only after OnInterstitialClosed has received the name of the ad just closed.
  nameAds.clear();
  if (AdsManager::Instance) AdsManager::Instance->isShowInterstitial = false;
  LoadInterstitial();
}

// The screen that asked for the ad waits on its close action (Next, Replay, Home): without it
// the player would be stuck on the panel, pressing a button that fails again each time.
void MediationAdsController::RunCloseAfterDisplayFailure() {
  // Works on a copy: the action may call ShowInterstitial, which assigns OnInterstitialClose and
  // would otherwise replace the function while it is running.
  AdAction close = OnInterstitialClose;
  if (!close) return;
  AdsManager* manager = AdsManager::Instance;
  // Raised only while the action runs, so code called from it can tell a failed display from a
  // normal close.
  if (manager) manager->interstitialDisplayFailed = true;
  close();
  if (AdsManager::Instance) AdsManager::Instance->interstitialDisplayFailed = false;
}

bool MediationAdsController::IsInterstitialAdsReady() {
  return Sdk().IsInterstitialReady(AdsSettings::InterstitialUnitId());
}

void MediationAdsController::LoadInterstitial() {
  plat::Log::Info("Loading...");
  Sdk().LoadInterstitial(AdsSettings::InterstitialUnitId());
}

// Check IsInterstitialAdsReady before calling: with no ad loaded this returns early, and the
// action is neither stored nor run.
void MediationAdsController::ShowInterstitial(AdAction onInterstitialClose, std::string adsName) {
  if (!IsInterstitialAdsReady()) {
    plat::Log::Info("Ad not ready");
    return;
  }
  plat::Log::Info("ShowInterstitial");
  // Stored before the SDK is asked to show, because the hidden and display-failure handlers read
  // both values.
  OnInterstitialClose = std::move(onInterstitialClose);
  nameAds = std::move(adsName);
  Sdk().ShowInterstitial(AdsSettings::InterstitialUnitId());
  if (AdsManager::Instance) AdsManager::Instance->isShowInterstitial = true;
}

// ---------------------------------------------------------------- rewarded

void MediationAdsController::InitializeRewardedAds() {
  auto& s = Sdk();
  Subscribe(unsubscribe_, s.OnRewardedAdLoadedEvent, [this](const std::string&, const plat::MediationAdInfo&) {
    plat::Log::Info("Loaded reward ads");
    plat::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
  });
  Subscribe(unsubscribe_, s.OnRewardedAdLoadFailedEvent,
            [this](const std::string&, const plat::MediationErrorInfo& e) { OnRewardedLoadFailed(e); });
  Subscribe(unsubscribe_, s.OnRewardedAdFailedToDisplayEvent,
            [this](const std::string&, const plat::MediationErrorInfo& e, const plat::MediationAdInfo&) {
              plat::Log::Info("Rewarded ad failed to display with error code: " + e.codeName);
              // With the flag down, AppOpenAdsController stops putting off its own ad on account
              // of this one.
              if (AdsManager::Instance) AdsManager::Instance->isShowrewarded = false;
              LoadRewardedAd();
            });
  Subscribe(unsubscribe_, s.OnRewardedAdDisplayedEvent,
            [](const std::string&, const plat::MediationAdInfo&) { plat::Log::Info("Rewarded ad displayed"); });
  Subscribe(unsubscribe_, s.OnRewardedAdClickedEvent,
            [](const std::string&, const plat::MediationAdInfo&) { plat::Log::Info("Rewarded ad clicked"); });
  Subscribe(unsubscribe_, s.OnRewardedAdHiddenEvent,
            [this](const std::string&, const plat::MediationAdInfo&) { OnRewardedHidden(); });
  Subscribe(unsubscribe_, s.OnRewardedAdReceivedRewardEvent,
            [this](const std::string&, const plat::MediationReward&, const plat::MediationAdInfo&) {
              OnRewardReceived();
            });
  Subscribe(unsubscribe_, s.OnRewardedAdRevenuePaidEvent,
            [this](const std::string& unit, const plat::MediationAdInfo& info) {
              plat::Log::Info("Rewarded ad revenue paid");
              TrackAdRevenue(unit, info);
            });
  LoadRewardedVideo();
}

// Uses its own counter, so failing rewarded loads do not lengthen the wait for interstitials:
// after four rewarded failures the delay is 16 s here, while a first interstitial failure still
// waits 2 s.
void MediationAdsController::OnRewardedLoadFailed(const plat::MediationErrorInfo& error) {
  ++rewardedRetryAttempt;
  const double delay = RetryDelay(rewardedRetryAttempt);
  plat::Log::Info("Load failed: " + error.codeName + "\nRetrying in " + std::to_string(static_cast<int>(delay)) +
                  "s...");
  plat::Log::Info("Rewarded ad failed to load with error code: " + error.codeName);
  StartCoroutine(RetryRewarded(static_cast<float>(delay)));
}

plat::Routine MediationAdsController::RetryRewarded(float delay) {
  co_await plat::WaitRealtime(delay);
  LoadRewardedAd();
}

// The payout hangs on this event and not on the ad being hidden. The reward action runs before the
// close action, so the latter already finds the reward granted.
void MediationAdsController::OnRewardReceived() {
  if (OnUserEarnedReward) OnUserEarnedReward();
  if (OnAdsClose) OnAdsClose();
  if (AdsManager::Instance) AdsManager::Instance->OnRewardPaid();
  plat::Log::Info("Rewarded ad received reward");
}

// Runs none of the callers' actions, since OnRewardReceived does that. A postponed app-open ad is
// shown from here without the delay used for interstitials, and the next rewarded ad is requested
// last.
void MediationAdsController::OnRewardedHidden() {
  plat::Log::Info("Rewarded ad dismissed");
  AdsManager* manager = AdsManager::Instance;
  if (manager && manager->shouldShowOpenOnClose) {
    if (AppOpenAdsController::Instance) AppOpenAdsController::Instance->ShowAd(true);
    manager->shouldShowOpenOnClose = false;
  }
  if (manager) {
    manager->OnRewardedClosed();
    // Closed without a payout: the screen is gone all the same.
    manager->isShowrewarded = false;
  }
  LoadRewardedAd();
}

bool MediationAdsController::IsVideoRewardAdsReady() { return Sdk().IsRewardedAdReady(AdsSettings::RewardedUnitId()); }

void MediationAdsController::LoadRewardedVideo() { LoadRewardedAd(); }

void MediationAdsController::LoadRewardedAd() {
  plat::Log::Info("Loading...");
  Sdk().LoadRewardedAd(AdsSettings::RewardedUnitId());
}

// As with interstitials, test readiness first: when no ad is loaded, neither action is stored or
// run and the previous ones stay in place.
void MediationAdsController::ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) {
  if (!IsVideoRewardAdsReady()) {
    plat::Log::Info("Ad not ready");
    return;
  }
  plat::Log::Info("Showing");
  OnUserEarnedReward = std::move(onUserEarnedReward);
  OnAdsClose = std::move(onAdClosed);
  Sdk().ShowRewardedAd(AdsSettings::RewardedUnitId());
  if (AdsManager::Instance) AdsManager::Instance->isShowrewarded = true;
}

// ---------------------------------------------------------------- banner

void MediationAdsController::InitializeBannerAds() {
  auto& s = Sdk();
  Subscribe(unsubscribe_, s.OnBannerAdLoadedEvent,
            [](const std::string&, const plat::MediationAdInfo&) { plat::Log::Info("Banner ad loaded"); });
  Subscribe(unsubscribe_, s.OnBannerAdLoadFailedEvent, [](const std::string&, const plat::MediationErrorInfo& e) {
    plat::Log::Info("Banner ad failed to load with error code: " + e.codeName);
  });
  Subscribe(unsubscribe_, s.OnBannerAdClickedEvent,
            [](const std::string&, const plat::MediationAdInfo&) { plat::Log::Info("Banner ad clicked"); });
  Subscribe(unsubscribe_, s.OnBannerAdRevenuePaidEvent,
            [this](const std::string& unit, const plat::MediationAdInfo& info) {
              plat::Log::Info("Banner ad revenue paid");
              TrackAdRevenue(unit, info);
            });
  // The banner is only created here; ShowBanner asks for it to be visible and sets
  // isBannerShowing.
  const std::string unit = AdsSettings::BannerUnitId();
  s.CreateBanner(unit, plat::MediationSdk::BannerPosition::BottomCenter);
  // White with alpha 0, so the area behind the banner stays transparent.
  s.SetBannerBackgroundColor(unit, {1, 1, 1, 0});
}

void MediationAdsController::ShowBanner() {
  Sdk().ShowBanner(AdsSettings::BannerUnitId());
  isBannerShowing = true;
}

void MediationAdsController::HideBanner() {
  Sdk().HideBanner(AdsSettings::BannerUnitId());
  isBannerShowing = false;
}

// Reports the last request made through ShowBanner or HideBanner, not whether a banner has
// actually loaded.
bool MediationAdsController::IsBannerShowwed() { return isBannerShowing; }

// ---------------------------------------------------------------- revenue

void MediationAdsController::TrackAdRevenue(const std::string& adUnitId, const plat::MediationAdInfo& info) {
  // One impression goes to three receivers: the attribution SDK, the cloud event log and
  // ORQAnalytics. The revenue is passed on as it comes, without the division by a million that the
  // mobile-ads handlers need, so 0.0125 is reported as 0.0125 USD.
  plat::AttributionAdRevenue record;
  record.source = plat::AttributionSdk::SourceMediation;
  record.SetRevenue(info.revenue, "USD");
  record.adRevenueNetwork = info.networkName;
  record.adRevenueUnit = info.adUnitIdentifier;
  record.adRevenuePlacement = info.placement;
  plat::Log::Info("Track ad revenue: " + std::to_string(info.revenue) + " USD, network " + info.networkName +
                  ", unit " + adUnitId);
  plat::AttributionSdk::Get().TrackAdRevenue(record);

  plat::CloudServices::Get().LogEvent("ad_impression", {{"ad_platform", AdsSettings::MediationVendorName()},
                                                        {"ad_source", info.networkName},
                                                        {"ad_unit_name", info.adUnitIdentifier},
                                                        {"ad_format", info.adFormat},
                                                        {"value", info.revenue},
                                                        {"currency", "USD"}});

  orq::ORQAnalytics::AdImpressionLog(AdsManager::MaxLevelUnlock(), orq::AdPlatform::Applovin, info.networkName,
                                     info.adFormat, info.revenue, "", "0", "");
}

}  // namespace game
