/*
 * Lists every member of the classification struct for the JSON record macro, so a member added
 * there needs an entry here.
 */
#include "game/services/PlayerClassifyData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(PlayerClassifyData, moneyThreshold, LevelThresholds, adsRewardConditions, adsFullConditions,
                 LevelBannerAds, LevelInterAds, CooldownAdsFullAffterAdsReward, shouldShowTutorialSkin,
                 levelUnlockTutSkin)

}  // namespace game
