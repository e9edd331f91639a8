/*
 * Picks an in-house or out-house ad for each show request. A show call first asks the ads host for
 * the source; the answer arrives in a callback that runs DecideInterstitial or DecideVideo, which
 * try the named side and then the other. Where the in-house side is tried and has nothing, a load
 * is started for later requests. Start has to gather the out-house providers first, or that side
 * counts as not ready.
 */
#include "sdk/ads/ORQAdManager.h"

#include "platform/engine/GameObject.h"
#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/ORQAds.h"
#include "sdk/core/ORQService.h"

namespace orq {

namespace {

void Warn(const std::string& text) {
  if (ORQService* service = ORQService::GetInstance()) service->LogWarning(text);
}

}  // namespace

void ORQAdManager::Start() {
  // Emptied first, so a repeated Start does not list a provider twice.
  adOutHouseController.clear();
  for (IAdsInterface* provider : gameObject()->GetComponentsInChildren<IAdsInterface>(true))
    if (!dynamic_cast<AdInhouseController*>(provider)) adOutHouseController.push_back(provider);
}

// The pointer set in the scene wins over the single instance; both can be null, so callers check
// the result.
AdInhouseController* ORQAdManager::InHouse() const {
  return adInhouseController ? adInhouseController : AdInhouseController::instance;
}

// Providers are asked in the order Start found them, which makes that order their priority.
IAdsInterface* ORQAdManager::ReadyOutHouse(bool video) const {
  for (IAdsInterface* p : adOutHouseController)
    if (video ? p->IsVideoRewardAdsReady() : p->IsInterstitialAdsReady()) return p;
  return nullptr;
}

bool ORQAdManager::IsRewardVideoAdsReady() {
  if (ReadyOutHouse(true)) return true;
  AdInhouseController* in = InHouse();
  return in && in->IsVideoRewardAdsReady();
}

bool ORQAdManager::IsInterstitialReady() {
  if (ReadyOutHouse(false)) return true;
  AdInhouseController* in = InHouse();
  return in && in->IsInterstitialAdsReady();
}

bool ORQAdManager::CanShowAds(const std::string&) { return true; }

void ORQAdManager::ShowInterstitial(std::function<void()> onShowCompleted, std::function<void()> onAdClosed) {
  // The manager may be destroyed while the request is under way, so the reference is tested when
  // the answer arrives.
  plat::Ref<ORQAdManager> self(this);
  ORQAds::GetAdSource(static_cast<int32_t>(FullScreenPictureKind()), [self, onShowCompleted, onAdClosed](AdSourceType s) {
    if (self) self->DecideInterstitial(static_cast<int>(s), onShowCompleted, onAdClosed);
  });
}

void ORQAdManager::DecideInterstitial(int source, std::function<void()> onShowCompleted,
                                      std::function<void()> onAdClosed) {
  AdInhouseController* in = InHouse();
  const bool inHouseReady = in && in->GetAdsData(FullScreenPictureKind()).has_value();
  // Called as soon as the show call returns, not when the ad closes; onAdClosed is handed to the
  // provider for that. Paths that show nothing call neither.
  auto done = [&] {
    if (onShowCompleted) onShowCompleted();
  };
  if (source == static_cast<int>(AdSourceType::InHouse)) {
    if (inHouseReady) {
      in->ShowInterstitial(onAdClosed);
      return done();
    }
    // The load is started even if an out-house ad fills in now, so a later request can be served
    // in-house.
    if (in) in->LoadInterstitial();
    if (IAdsInterface* p = ReadyOutHouse(false)) {
      p->ShowInterstitial(onAdClosed);
      return done();
    }
    Warn("No Ads OutHouse");
    return;
  }
  // Any answer other than InHouse lands here, also a number the enum does not name.
  if (IAdsInterface* p = ReadyOutHouse(false)) {
    p->ShowInterstitial(onAdClosed);
    return done();
  }
  Warn("No Ads OutHouse");
  if (inHouseReady) {
    in->ShowInterstitial(onAdClosed);
    return done();
  }
  Warn("No Ads Inhouse");
  if (in) in->LoadInterstitial();
}

void ORQAdManager::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  plat::Ref<ORQAdManager> self(this);
  ORQAds::GetAdSource(static_cast<int32_t>(VideoKind()), [self, onUserEarnedReward, onAdClosed](AdSourceType s) {
    if (self) self->DecideVideo(static_cast<int>(s), onUserEarnedReward, onAdClosed);
  });
}

// Same choice as for interstitials, but the provider gets both callbacks and nothing is called
// here, so no reward is given when no side is ready.
void ORQAdManager::DecideVideo(int source, std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  AdInhouseController* in = InHouse();
  const bool inHouseReady = in && in->GetAdsData(VideoKind()).has_value();
  if (source == static_cast<int>(AdSourceType::InHouse)) {
    if (inHouseReady) return in->ShowVideoAds(onUserEarnedReward, onAdClosed);
    if (in) in->LoadRewardedVideo();
    if (IAdsInterface* p = ReadyOutHouse(true)) p->ShowVideoAds(onUserEarnedReward, onAdClosed);
    return;
  }
  if (IAdsInterface* p = ReadyOutHouse(true)) return p->ShowVideoAds(onUserEarnedReward, onAdClosed);
  if (inHouseReady) return in->ShowVideoAds(onUserEarnedReward, onAdClosed);
  if (in) in->LoadRewardedVideo();
}

}  // namespace orq
