/*
 * Subscribes log writers to the static events of the in-house controller, turning each event into
 * one log line.
 */
#include "sdk/ads/ORQAdsEventController.h"

#include "platform/system/Log.h"
#include "sdk/ads/AdInhouseController.h"

namespace orq {

void ORQAdsEventController::OnEnable() {
  // OnEnable can run again after the component was switched off. The listeners are not removed
  // then, so subscribing twice would log each event twice.
  if (listening_) return;
  listening_ = true;
  // The listeners hold nothing of this component, so they may outlive it.
  AdInhouseController::OnAdOpenedEvent.Add([](const ORQAdsData& ad) { plat::Log::Info("Opened Ad: " + ad.ToJson()); });
  AdInhouseController::OnAdCloseEvent.Add([](const ORQAdsData& ad) { plat::Log::Info("Close Ad: " + ad.ToJson()); });
  AdInhouseController::OnAdClickEvent.Add([](const ORQAdsData& ad) { plat::Log::Info("Click Ad: " + ad.ToJson()); });
  AdInhouseController::OnAdLoadFailEvent.Add([](const AdsFailure& f) { plat::Log::Info(f.message); });
  // The one event logged as an error.
  AdInhouseController::OnAdOpenFailEvent.Add([](const ORQAdsData& ad, const AdsFailure& f) {
    plat::Log::Error("Open Ad " + ad.fileName + " fail: " + f.message);
  });
}

}  // namespace orq
