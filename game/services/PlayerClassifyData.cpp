#include "game/services/PlayerClassifyData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(PlayerClassifyData, moneyThreshold, LevelThresholds, LevelBannerAds, LevelInterAds,
                 CooldownAdsFullAffterAdsReward, shouldShowTutorialSkin, levelUnlockTutSkin)

}  // namespace game
