#pragma once
// The remotely tuned monetisation and onboarding rules ("Player_Classify_Data").
#include <vector>

#include "game/services/AdsFullCondition.h"
#include "game/services/AdsRewardCondition.h"
#include "platform/system/JsonRecord.h"

namespace game {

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
