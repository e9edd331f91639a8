/*
 * Keeps one bottom banner view of the mobile-ads SDK across scene changes for as long as
 * DataController permits it. Update polls and rebuilds the view while isCollapseAdsLoaded is
 * false; callers can also request, re-show or hide it through LoadAd and HideAd. Both ways of
 * loading meet in LoadWith, which sends the request and attaches the handlers. Those handlers
 * maintain isCollapseAdsLoaded, have the ads manager hide its own banners once this one has
 * loaded, and report paid impressions to attribution and analytics.
 */
#include "game/ads/CollapsibleBanner.h"

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSettings.h"
#include "game/data/DataController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/BannerView.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/MobileAds.h"
#include "platform/system/Log.h"

namespace game {

namespace {
std::string FormatAmount(float amount) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(amount));
  return buf;
}
}  // namespace

CollapsibleBanner::CollapsibleBanner() : AD_UNIT_ID(AdsSettings::CollapsibleUnitId()) {}

CollapsibleBanner::~CollapsibleBanner() {
  // A duplicate being destroyed must not clear the pointer to the surviving instance.
  if (Instance == this) Instance = nullptr;
}

void CollapsibleBanner::Awake() {
  if (Instance != nullptr && Instance != this) {
    plat::Destroy(this);
    return;
  }
  Instance = this;
  plat::DontDestroyOnLoad(gameObject());
}

void CollapsibleBanner::OnEnable() {
  // Re-enabling the object brings control here again; the flag limits Initialize to one call, and
  // a duplicate makes none.
  if (initialised_ || Instance != this) return;
  initialised_ = true;
  plat::MobileAds::Initialize();
}

bool CollapsibleBanner::CanShow() const {
  return DataController::Instance != nullptr && DataController::Instance->CanShowCollapseAds();
}

void CollapsibleBanner::Update() {
  if (Instance != this || !CanShow()) return;
  const double now = plat::Time::time();
  // The stamp also advances while a banner is loaded, so a failure waits only for the rest of the
  // running interval: with the stamp at 12.0 and a failure at 14.0, the next request goes out on
  // the first frame after 15.0.
  if (now - timeStamp > RETRY_SECONDS) {
    timeStamp = static_cast<float>(now);
    if (!isCollapseAdsLoaded) LoadBannerAd();
  }
}

void CollapsibleBanner::LoadAd(bool isCollapse) {
  if (DataController::Instance == nullptr) return;
  // Once banners are no longer permitted, the view is destroyed rather than hidden, and the ads
  // manager's banners go too.
  if (!CanShow()) {
    DestroyBannerView();
    if (AdsManager::Instance) AdsManager::Instance->HideBannerAds();
    return;
  }
  // A loaded view is simply shown again; isCollapse has no effect here, since it only shapes a new
  // request.
  if (_bannerView && isCollapseAdsLoaded) {
    _bannerView->Show();
    return;
  }
  CreateBannerView();
  LoadWith(isCollapse);
}

void CollapsibleBanner::LoadBannerAd() {
  // Unlike LoadAd, this drops the current view even if it holds an ad, then always asks for a
  // collapsible one.
  if (_bannerView) DestroyBannerView();
  if (DataController::Instance == nullptr) return;
  if (!CanShow()) {
    DestroyBannerView();
    if (AdsManager::Instance) AdsManager::Instance->HideBannerAds();
    return;
  }
  _bannerView = std::make_unique<plat::BannerView>(AD_UNIT_ID, plat::AdPosition::Bottom);
  LoadWith(true);
}

// Needs a view in _bannerView; both callers create a fresh one just before, so the handlers are
// attached once per view.
void CollapsibleBanner::LoadWith(bool isCollapse) {
  plat::AdRequest request;
  // The extra asks for an ad that collapses towards the bottom edge; without it the request is for
  // a plain banner.
  if (isCollapse) request.extras["collapsible"] = "bottom";
  plat::Log::Info("Loading banner ad.");
  _bannerView->LoadAd(request);
  ListenToAdEvents();
}

void CollapsibleBanner::CreateBannerView() {
  plat::Log::Info("Creating banner view");
  if (_bannerView) DestroyBannerView();
  _bannerView = std::make_unique<plat::BannerView>(AD_UNIT_ID, plat::AdPosition::Bottom);
}

void CollapsibleBanner::DestroyBannerView() {
  if (!_bannerView) return;
  plat::Log::Info("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void CollapsibleBanner::HideAd() {
  if (_bannerView) _bannerView->Hide();
}

void CollapsibleBanner::ListenToAdEvents() {
  plat::BannerView& view = *_bannerView;
  view.OnBannerAdLoaded.Add([this, &view] {
    isCollapseAdsLoaded = true;
    if (AdsManager::Instance) AdsManager::Instance->HideBannerAds();
    plat::Log::Info("Banner view loaded an ad with response : " + view.GetResponseInfo().ToString());
  });
  view.OnBannerAdLoadFailed.Add([this](const plat::AdError& e) {
    // Lets Update ask again at its next interval.
    isCollapseAdsLoaded = false;
    plat::Log::Error("Banner view failed to load an ad with error : " + e.ToString());
  });
  view.OnAdPaid.Add([this](const plat::AdValue& v) { OnPaid(v); });
  view.OnAdImpressionRecorded.Add([] { plat::Log::Info("Banner view recorded an impression."); });
  view.OnAdClicked.Add([] { plat::Log::Info("Banner view was clicked."); });
  view.OnAdFullScreenContentOpened.Add([] { plat::Log::Info("Banner view full screen content opened."); });
  view.OnAdFullScreenContentClosed.Add([] { plat::Log::Info("Banner view full screen content closed."); });
}

void CollapsibleBanner::OnPaid(const plat::AdValue& value) {
  // Value is in millionths of the currency unit: 2500 becomes 0.0025.
  const float amount = static_cast<float>(value.Value) / 1000000.0f;
  plat::AttributionAdRevenue record;
  record.source = plat::AttributionSdk::SourceMobileAds;
  record.SetRevenue(amount, value.CurrencyCode);
  // The view may already be gone when the payment arrives; the revenue is then still recorded,
  // with an empty network name.
  record.adRevenueNetwork = _bannerView ? _bannerView->GetResponseInfo().adSourceName : std::string();
  plat::AttributionSdk::Get().TrackAdRevenue(record);
  plat::CloudServices::Get().LogEvent("ad_impression", {{"ad_platform", AdsSettings::MobileAdsPlatformName()},
                                                        {"ad_source", AdsSettings::MobileAdsSourceName()},
                                                        {"ad_unit_name", AD_UNIT_ID},
                                                        {"ad_format", "NativeAd"},
                                                        {"currency", "USD"},
                                                        {"value", static_cast<double>(amount)}});
  plat::Log::Info("Received paid event. (currency: " + value.CurrencyCode + ", value: " + FormatAmount(amount));
}

}  // namespace game
