/*
 * Simulates a banner that loads, shows and pays. Visibility starts on, so a filled load goes
 * straight to AdPresenter through Present, while Show before a load just records the wish. alive_
 * is both the destroyed flag and the token that pending deliveries check.
 */
#include "platform/standins/BannerView.h"

#include "platform/standins/AdPresenter.h"
#include "platform/standins/MobileAds.h"
#include "platform/standins/StandinSettings.h"

namespace plat {

BannerView::BannerView(std::string adUnitId, AdPosition) : adUnitId_(std::move(adUnitId)) {
  MobileAds::Record("banner_create", adUnitId_);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
  if (!alive_) return;
  ++loads_;
  lastRequest_ = request;
  auto it = request.extras.find("collapsible");
  MobileAds::Record("banner_load", adUnitId_, it == request.extras.end() ? "" : "collapsible=" + it->second);
  const bool fill = StandinSettings::DrawFill();
  const bool collapsible = it != request.extras.end();
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [this, alive, fill, collapsible] {
    if (alive.expired()) return;
    if (!fill) {
      loaded_ = false;
      // visible_ is kept, so the next load that fills shows without another Show call.
      Present(false);
      OnBannerAdLoadFailed.Raise(AdError{3, "No fill."});
      return;
    }
    loaded_ = true;
    paid_ = false;
    opensLarge_ = collapsible;
    response_ = MobileAds::Response(adUnitId_);
    OnBannerAdLoaded.Raise();
    // The loaded handler may have destroyed or hidden the banner.
    if (!alive.expired() && visible_) Present(true);
  });
}

void BannerView::Present(bool visible) {
  // Only the first showing of a collapsible load opens large; a plain load, or the same ad
  // shown again, is the strip.
  AdPresenter::SetBanner("collapsible", adUnitId_, visible, visible && opensLarge_);
  if (visible) opensLarge_ = false;
  // Load, Hide and Show send the banner out twice but schedule the impression and payment once; a
  // new filled load clears paid_.
  if (!visible || paid_) return;
  paid_ = true;
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(0, [this, alive] {
    if (alive.expired()) return;
    OnAdImpressionRecorded.Raise();
    if (!alive.expired()) OnAdPaid.Raise(MobileAds::PaidValue());
  });
}

void BannerView::Show() {
  if (!alive_) return;
  visible_ = true;
  if (loaded_) Present(true);
}

void BannerView::Hide() {
  if (!alive_) return;
  visible_ = false;
  AdPresenter::SetBanner("collapsible", adUnitId_, false);
}

// Also runs from the destructor, where a call after an explicit Destroy returns at once.
void BannerView::Destroy() {
  if (!alive_) return;
  // Must come before loaded_ is cleared, or a banner on screen would not be taken down.
  if (visible_ && loaded_) AdPresenter::SetBanner("collapsible", adUnitId_, false);
  alive_.reset();
  loaded_ = false;
  MobileAds::Record("banner_destroy", adUnitId_);
}

}  // namespace plat
