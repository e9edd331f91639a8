#pragma once
// The remotely tuned monetisation and onboarding rules ("Player_Classify_Data") and the
// per-placement ad conditions they hold.
#include <string>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

// Interstitial pacing of one placement.
struct AdsFullCondition {
  std::string adsName = "default";
  int adsQuota = 1;        // closed interstitials of this placement allowed per day
  int adsCooldown = 1800;  // seconds before the next interstitial of any placement
};
PLAT_JSON_DECLARE(AdsFullCondition)

// Rewarded-ad limit of one placement.
struct AdsRewardCondition {
  std::string adsName;
  int adsQuota = 0;  // offered only while today's payouts (all placements) are below this
};
PLAT_JSON_DECLARE(AdsRewardCondition)

struct PlayerClassifyData {
  std::vector<float> moneyThreshold{0.99f};
  std::vector<int> LevelThresholds{5};
  std::vector<AdsRewardCondition> adsRewardConditions;
  std::vector<AdsFullCondition> adsFullConditions;
  int LevelBannerAds = 0;   // banner gates on GameData::maxLevelUnlock
  int LevelInterAds = 0;    // interstitials need maxLevelUnlock >= this
  float CooldownAdsFullAffterAdsReward = 0;  // seconds
  bool shouldShowTutorialSkin = false;
  int levelUnlockTutSkin = 0;
};
PLAT_JSON_DECLARE(PlayerClassifyData)

}  // namespace game
