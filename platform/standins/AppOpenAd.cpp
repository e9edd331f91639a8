/*
 * Simulates one app-open ad from load to close. Load decides the fill and hands a new ad to its
 * callback; Show then reports opened, impression and paid through Deliver, and closed when
 * AdPresenter answers. An ad shows once, and the alive_ token, dropped by Destroy, silences events
 * still waiting.
 */
#include "platform/standins/AppOpenAd.h"

#include "platform/standins/AdPresenter.h"
#include "platform/standins/MobileAds.h"
#include "platform/standins/StandinSettings.h"

namespace plat {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
  MobileAds::Record("app_open_load", adUnitId);
  // Drawn at the call, so a setting changed during the latency doesn't alter this load's answer.
  const bool fill = StandinSettings::DrawFill();
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [adUnitId, fill, done = std::move(done)] {
    if (!done) return;
    if (fill) {
      done(std::make_shared<AppOpenAd>(adUnitId), std::nullopt);
    } else {
      done(nullptr, AdError{3, "No fill."});
    }
  });
}

AppOpenAd::AppOpenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)), response_(MobileAds::Response(adUnitId_)) {}

void AppOpenAd::Show() {
  std::weak_ptr<int> alive = alive_;
  // This path leaves shown_ as it was, so after a simulated display failure CanShowAd stays true.
  if (!CanShowAd() || StandinSettings::AdsFailDisplay()) {
    StandinSettings::Deliver(0, [this, alive] {
      if (!alive.expired()) OnAdFullScreenContentFailed.Raise(AdError{1, "The ad could not be shown."});
    });
    return;
  }
  shown_ = true;
  MobileAds::Record("app_open_show", adUnitId_);
  StandinSettings::Deliver(0, [this, alive] {
    if (alive.expired()) return;
    OnAdFullScreenContentOpened.Raise();
    // Checked again between events because a handler may call Destroy.
    if (alive.expired()) return;
    OnAdImpressionRecorded.Raise();
    if (!alive.expired()) OnAdPaid.Raise(MobileAds::PaidValue());
  });
  // The holder may drop the ad from inside its close handler; keep it alive for the event.
  std::weak_ptr<AppOpenAd> weakSelf = weak_from_this();
  AdPresenter::ShowFullScreen(FullScreenAdSpec{"APPOPEN", adUnitId_, response_.adSourceName, 3},
                              [weakSelf, alive](bool) {
                                // No close is reported if the ad is already gone or Destroy was
                                // called.
                                auto self = weakSelf.lock();
                                if (self && !alive.expired()) self->OnAdFullScreenContentClosed.Raise();
                              });
}

void AppOpenAd::Destroy() {
  destroyed_ = true;
  alive_.reset();
}

StandinEvent<AppState>& AppStateEventNotifier::AppStateChanged() {
  static StandinEvent<AppState> event;
  return event;
}

}  // namespace plat
