/*
 * Forwards the screens' service calls to the singletons that do the work, looking each one up at
 * the moment of the call. A singleton that is absent turns a command into nothing and a query into
 * false or 0, so screens can run in a scene without ads or tracking. No state is kept here; even
 * the first-in-gameplay flag lives on the banner. AddNoticeOkAction is the exception to plain
 * forwarding, as it searches the scene and chains callbacks.
 */
#include "game/ui/GameScreenServices.h"

#include "game/ads/AdsManager.h"
#include "game/ads/CollapsibleBanner.h"
#include "game/data/PlayerClassifyController.h"
#include "game/services/CloudServiceController.h"
#include "game/services/Notification.h"
#include "game/services/NotificationController.h"
#include "game/services/ORQCustom.h"
#include "platform/engine/GameObject.h"

namespace game {

// False also when there is no ads manager, which sends callers down their path without an ad.
bool GameScreenServices::IsInterstitialReady(const std::string& placement) {
  return AdsManager::Instance != nullptr && AdsManager::Instance->IsInterstitialReady(placement);
}

void GameScreenServices::ShowInterstitial(Action onInterstitialClose, const std::string& placement) {
  // Without a manager the callback is dropped, not run. A caller that continues its work in the
  // callback must ask IsInterstitialReady first, or it would wait forever.
  if (AdsManager::Instance != nullptr) AdsManager::Instance->ShowInterstitial(std::move(onInterstitialClose), placement);
}

bool GameScreenServices::IsRewardVideoAdsReady(const std::string& placement) {
  return AdsManager::Instance != nullptr && AdsManager::Instance->IsRewardVideoAdsReady(placement);
}

void GameScreenServices::ShowVideoReward(Action onUserEarnedReward, Action onAdClosed, const std::string& placement) {
  // Neither callback runs without a manager, so no reward is given; the readiness check belongs
  // before this call.
  if (AdsManager::Instance != nullptr)
    AdsManager::Instance->ShowVideoReward(std::move(onUserEarnedReward), std::move(onAdClosed), placement);
}

void GameScreenServices::HideBannerAds() {
  if (AdsManager::Instance != nullptr) AdsManager::Instance->HideBannerAds();
}

bool GameScreenServices::MediationInitDone() {
  return AdsManager::Instance != nullptr && AdsManager::Instance->isMediationInitDone;
}

bool GameScreenServices::OpenAdsDone() { return AdsManager::Instance != nullptr && AdsManager::Instance->isOpenAdsDone; }

bool GameScreenServices::InterstitialDisplayFailed() {
  return AdsManager::Instance != nullptr && AdsManager::Instance->interstitialDisplayFailed;
}

void GameScreenServices::CollapsibleLoadAd(bool isCollapse) {
  if (CollapsibleBanner::Instance != nullptr) CollapsibleBanner::Instance->LoadAd(isCollapse);
}

void GameScreenServices::CollapsibleHideAd() {
  if (CollapsibleBanner::Instance != nullptr) CollapsibleBanner::Instance->HideAd();
}

void GameScreenServices::CollapsibleDestroyBannerView() {
  if (CollapsibleBanner::Instance != nullptr) CollapsibleBanner::Instance->DestroyBannerView();
}

bool GameScreenServices::FirstInGamePlay() {
  // A missing banner reads as false, the same answer as a later visit to gameplay.
  return CollapsibleBanner::Instance != nullptr && CollapsibleBanner::Instance->firstInGamePlay;
}

void GameScreenServices::SetFirstInGamePlay(bool v) {
  // Written to the banner object, so the value lasts as long as that object and is lost when there
  // is none.
  if (CollapsibleBanner::Instance != nullptr) CollapsibleBanner::Instance->firstInGamePlay = v;
}

void GameScreenServices::TrackAdsReward(const std::string& placement, int show, int view) {
  if (CloudServiceController::Instance != nullptr) CloudServiceController::Instance->TrackAdsReward(placement, show, view);
}

void GameScreenServices::TrackAdsInterstitial(const std::string& placement) {
  if (CloudServiceController::Instance != nullptr) CloudServiceController::Instance->TrackAdsInterstitial(placement);
}

int GameScreenServices::PlayerClassifyLevel() {
  // 0 stands for a missing controller as well, so callers cannot tell that from a real level 0.
  return PlayerClassifyController::Instance != nullptr ? PlayerClassifyController::Instance->GetPlayerClassifyLevel() : 0;
}

void GameScreenServices::LogLevelEnd() {
  if (CloudServiceController::Instance != nullptr) CloudServiceController::Instance->LogLevelEnd();
}

void GameScreenServices::LogLevelWin() {
  // Goes to a different tracker than LogLevelEnd, so either one can be absent without silencing
  // the other.
  if (ORQCustom::Instance != nullptr) ORQCustom::Instance->LogLevel(orq::LevelTrackingStatus::win);
}

bool GameScreenServices::IsTestDevice() {
  return CloudServiceController::Instance != nullptr && CloudServiceController::Instance->IsTestDevice();
}

void GameScreenServices::ShowShop() {
  if (NotificationController::Instance != nullptr) NotificationController::Instance->ShowShop();
}

// Adds to the notice's OK action instead of replacing it: after adding A and then B, a press runs
// A, then B. Returns false and drops the action when the scene holds no notice.
bool GameScreenServices::AddNoticeOkAction(Action action) {
  auto* notice = plat::GameObject::FindObjectOfType<Notification>();
  if (notice == nullptr) return false;
  // Moved out before the member is overwritten, because the new function must own the old one to
  // call it. Empty functions on either side are skipped, as calling an empty std::function throws.
  auto previous = std::move(notice->OnCLickOkAction);
  notice->OnCLickOkAction = [previous = std::move(previous), action = std::move(action)] {
    if (previous) previous();
    if (action) action();
  };
  return true;
}

}  // namespace game
