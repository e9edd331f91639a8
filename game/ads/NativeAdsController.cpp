/*
 * Takes a native ad from request to display: each enable hides the panel, drops the ad held so far
 * and asks for a new one, and the load callback stores the ad, fills the slots and shows the panel
 * again. The loader and the ad are members shared by these steps, so the old ad is unhooked and
 * destroyed before a new request starts. A failed load clears the flag and logs, leaving the panel
 * hidden. When the ad reports a paid event, the same amount goes to the cloud event log and to the
 * attribution record.
 */
#include "game/ads/NativeAdsController.h"

#include "game/ads/AdsSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/NativeAd.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"

namespace game {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 1.50 prints as 1.5.
std::string FormatAmount(float amount) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(amount));
  return buf;
}
}  // namespace

void NativeAdSlot::SetActive(bool active) const {
  if (gameObject != nullptr) gameObject->SetActive(active);
}

bool NativeAdSlot::IsActive() const { return gameObject != nullptr && gameObject->activeSelf(); }

NativeAdsController::NativeAdsController() = default;
NativeAdsController::~NativeAdsController() = default;

void NativeAdsController::OnEnable() {
  nativeAdLoaded = false;
  plat::Log::Info("Native Ads enable");
  if (content != nullptr) content->SetActive(false);
  InitAd();
}

void NativeAdsController::OnDestroy() {
  loader_.reset();
  if (nativeAd) nativeAd->Destroy();
  nativeAd.reset();
}

void NativeAdsController::InitAd() {
  if (nativeAd) {
    // The handler is removed and the ad destroyed before the pointer is cleared, since both calls
    // need the live object.
    nativeAd->OnPaidEvent.Remove(paidHandler_);
    nativeAd->Destroy();
    nativeAd.reset();
  }
  adHeadline.text = "AD Loading ...";
  adHeadline.SetActive(true);
  nativeAdLoaded = false;
  RequestNativeAd();
}

void NativeAdsController::RequestNativeAd() {
  plat::Log::Info("Request Native Ad");
  loader_ = std::make_unique<plat::AdLoader>(AdsSettings::NativeUnitId());
  // Handlers are attached before LoadAd so that no result can arrive unheard. This one and the
  // failure handler capture this and write to its members, so they need the controller alive.
  loader_->OnNativeAdLoaded.Add([this](std::shared_ptr<plat::NativeAd> ad) { OnLoaded(std::move(ad)); });
  loader_->OnAdFailedToLoad.Add([this](const plat::AdError& e) {
    nativeAdLoaded = false;
    plat::Log::Info("Native ad failed to load: " + e.message);
  });
  loader_->OnNativeAdClicked.Add([] { plat::Log::Info("On click open link ad native"); });
  loader_->OnNativeAdClosed.Add([] { plat::Log::Info("On Close Native ad"); });
  loader_->OnNativeAdImpression.Add([] {});
  loader_->LoadAd(plat::AdRequest{});
}

void NativeAdsController::OnLoaded(std::shared_ptr<plat::NativeAd> ad) {
  plat::Log::Info("Native ad loaded.");
  nativeAdLoaded = true;
  // The ad must be stored before DrawAd, which dereferences nativeAd without a null test. The
  // handler id is kept so that InitAd can unhook this ad later.
  nativeAd = std::move(ad);
  paidHandler_ = nativeAd->OnPaidEvent.Add([this](const plat::AdValue& v) { OnPaid(v); });
  DrawAd();
}

void NativeAdsController::DrawAd() {
  plat::NativeAd& ad = *nativeAd;
  const auto icon = ad.GetIconTexture();
  adTextures = ad.GetImageTextures();
  adIcon.picture = icon;
  adChoices.picture = ad.GetAdChoicesLogoTexture();
  adHeadline.text = ad.GetHeadlineText();
  adHeadlineNoIcon.text = ad.GetHeadlineText();
  adAdvertiser.text = ad.GetAdvertiserText();
  adCallToAction.text = ad.GetCallToActionText();
  // An empty list gives a null picture first, since there would be no index to draw.
  adImage.picture =
      adTextures.empty() ? nullptr : adTextures[static_cast<size_t>(plat::Random::Range(0, static_cast<int>(adTextures.size())))];
  ad.RegisterIconImageGameObject(adIcon.gameObject);
  ad.RegisterAdChoicesLogoGameObject(adChoices.gameObject);
  ad.RegisterCallToActionGameObject(adCallToAction.gameObject);
  ad.RegisterAdvertiserTextGameObject(adAdvertiser.gameObject);
  // Just one of the two headline slots is shown, and that same object is registered as the
  // headline, so the two choices must change together.
  if (!icon) {
    adHeadlineNoIcon.SetActive(true);
    adIcon.SetActive(false);
    adHeadline.SetActive(false);
    ad.RegisterHeadlineTextGameObject(adHeadlineNoIcon.gameObject);
  } else {
    adHeadlineNoIcon.SetActive(false);
    adIcon.SetActive(true);
    adHeadline.SetActive(true);
    ad.RegisterIconImageGameObject(adIcon.gameObject);
    ad.RegisterHeadlineTextGameObject(adHeadline.gameObject);
  }
  if (content != nullptr) content->SetActive(true);
}

void NativeAdsController::OnPaid(const plat::AdValue& value) {
  // The reported value is in millionths of a currency unit: 2500 becomes 0.0025.
  const float amount = static_cast<float>(value.Value) / 1000000.0f;
  plat::CloudServices::Get().LogEvent("ad_impression", {{"ad_platform", AdsSettings::MobileAdsPlatformName()},
                                                        {"ad_source", AdsSettings::MobileAdsSourceName()},
                                                        {"ad_unit_name", AdsSettings::NativeUnitId()},
                                                        {"ad_format", "NativeAd"},
                                                        {"currency", "USD"},
                                                        {"value", static_cast<double>(amount)}});
  plat::AttributionAdRevenue record;
  record.source = plat::AttributionSdk::SourceMobileAds;
  record.SetRevenue(amount, value.CurrencyCode);
  // The network name comes from the ad held now; without one it is sent empty.
  record.adRevenueNetwork = nativeAd ? nativeAd->GetResponseInfo().adSourceName : std::string();
  plat::AttributionSdk::Get().TrackAdRevenue(record);
  plat::Log::Info("Received paid event. (currency: USD, value: " + FormatAmount(amount));
}

}  // namespace game
