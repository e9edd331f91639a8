/*
 * Reports ad events through two routes of the screen services: a tracking call per placement and
 * an ads log entry. Rewarded ads are reported when offered and when earned, interstitials when
 * viewed. The log entries all pass through Log, which adds the player's progress, while the
 * half-methods let a caller send the two reports at different moments.
 */
#include "game/ui/AdReports.h"

#include "game/data/DataController.h"
#include "game/ui/ScreenServices.h"

namespace game {

namespace {
constexpr int kInterstitial = 1, kVideoReward = 2;
constexpr int kShow = 1, kView = 3;
}  // namespace

void AdReports::Log(int adType, const std::string& placement, int action) {
  ScreenServices& s = ScreenServices::Get();
  // Level 0 is reported while there is no data controller.
  const int level = DataController::Instance ? DataController::Instance->MaxLevelUnlock() : 0;
  s.AdsLog(level, adType, placement, std::to_string(s.PlayerClassifyLevel()), action);
}

void AdReports::RewardOffer(const std::string& placement) {
  // The last two arguments act as counters: an offer sends 1, 0 and an earned reward sends 0, 1.
  ScreenServices::Get().TrackAdsReward(placement, 1, 0);
  RewardOfferLogOnly(placement);
}

void AdReports::RewardOfferLogOnly(const std::string& placement) { Log(kVideoReward, placement, kShow); }

void AdReports::RewardEarned(const std::string& placement) {
  RewardEarnedTrack(placement);
  RewardEarnedLog(placement);
}

void AdReports::RewardEarnedTrack(const std::string& placement) { ScreenServices::Get().TrackAdsReward(placement, 0, 1); }

void AdReports::RewardEarnedLog(const std::string& placement) { Log(kVideoReward, placement, kView); }

// A close action that runs after a failed display reports no view.
void AdReports::InterstitialViewedTrack(const std::string& placement) {
  if (!ScreenServices::Get().InterstitialDisplayFailed()) ScreenServices::Get().TrackAdsInterstitial(placement);
}

// Checks the display failure again, because this half can be called without the tracking half.
void AdReports::InterstitialViewedLog(const std::string& placement) {
  if (!ScreenServices::Get().InterstitialDisplayFailed()) Log(kInterstitial, placement, kView);
}

}  // namespace game
