/*
 * Binds the rewarded-ad record's two fields to their JSON conversion.
 */
#include "game/services/AdsRewardCondition.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(AdsRewardCondition, adsName, adsQuota)

}  // namespace game
