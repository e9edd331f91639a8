/*
 * Simulates native ads: a loader decides the fill when asked and answers later with a new ad or an
 * error, and an ad pays once after its headline is registered. Loader and ad each hold a token
 * that their delayed jobs watch through a weak pointer, so a job that outlives its owner does
 * nothing.
 */
#include "platform/standins/NativeAd.h"

#include "platform/standins/MobileAds.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"

namespace plat {

NativeAd::NativeAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
  if (Settings::GetBool("ads-native-icon", true)) icon_ = std::make_shared<AdPicture>(AdPicture{"native_icon", 128, 128});
  adChoices_ = std::make_shared<AdPicture>(AdPicture{"native_adchoices", 32, 32});
  headline_ = "Spire Siege stand-in ad";
  callToAction_ = "INSTALL";
  advertiser_ = "Stand-in Advertiser";
  images_ = {std::make_shared<AdPicture>(AdPicture{"native_image_a", 640, 360}),
             std::make_shared<AdPicture>(AdPicture{"native_image_b", 640, 360})};
  response_ = MobileAds::Response(adUnitId_);
}

bool NativeAd::Register(const std::string& part, GameObject* obj) {
  if (destroyed_ || obj == nullptr) return false;
  registered_.emplace_back(part, obj);
  if (part == "headline") RecordImpression();  // drawn: the stand-in counts its impression
  return true;
}

GameObject* NativeAd::Registered(const std::string& part) const {
  // Searches from the back because a part registered again is appended, not replaced.
  for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
    if (it->first == part) return it->second;
  }
  return nullptr;
}

void NativeAd::RecordImpression() {
  if (destroyed_ || paid_) return;
  // Set before the job is posted, so registering the headline twice queues one payment.
  paid_ = true;
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(0, [this, alive] {
    if (!alive.expired() && !destroyed_) OnPaidEvent.Raise(MobileAds::PaidValue());
  });
}

void NativeAd::Destroy() {
  destroyed_ = true;
  // Cancels a payment still waiting. The registered objects are raw pointers and are only
  // forgotten here, not deleted.
  alive_.reset();
  registered_.clear();
  OnPaidEvent.Clear();
}

void AdLoader::LoadAd(const AdRequest&) {
  MobileAds::Record("native_load", adUnitId_);
  const bool fill = StandinSettings::DrawFill();
  std::weak_ptr<int> alive = alive_;
  const std::string unit = adUnitId_;
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [this, alive, fill, unit] {
    if (alive.expired()) return;
    if (fill) {
      OnNativeAdLoaded.Raise(std::make_shared<NativeAd>(unit));
    } else {
      OnAdFailedToLoad.Raise(AdError{3, "No fill."});
    }
  });
}

}  // namespace plat
