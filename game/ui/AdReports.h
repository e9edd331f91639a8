#pragma once
// The three fixed pairs of calls by which a screen reports an ad placement, with the unlocked
// level and the player's classification level.
#include <string>

namespace game {

class AdReports {
 public:
  // A rewarded ad for the placement is ready and its button is on screen.
  static void RewardOffer(const std::string& placement);
  static void RewardOfferLogOnly(const std::string& placement);  // only the SDK half
  // The reward was earned (or, for some placements, the show was asked for).
  static void RewardEarned(const std::string& placement);
  static void RewardEarnedTrack(const std::string& placement);   // first half
  static void RewardEarnedLog(const std::string& placement);     // second half
  // An interstitial for the placement has closed.
  static void InterstitialViewedTrack(const std::string& placement);  // first half
  static void InterstitialViewedLog(const std::string& placement);    // second half

 private:
  static void Log(int adType, const std::string& placement, int action);
};

}  // namespace game
