/*
 * Ties the two ad condition records and the classification record that holds them to JSON by
 * listing the members that take part.
 */
#include "game/data/PlayerClassifyData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(AdsFullCondition, adsName, adsQuota, adsCooldown)
PLAT_JSON_RECORD(AdsRewardCondition, adsName, adsQuota)
PLAT_JSON_RECORD(PlayerClassifyData, moneyThreshold, LevelThresholds, adsRewardConditions, adsFullConditions,
                 LevelBannerAds, LevelInterAds, CooldownAdsFullAffterAdsReward, shouldShowTutorialSkin,
                 levelUnlockTutSkin)

}  // namespace game
