/*
 * Binds the interstitial pacing record's three fields to their JSON conversion.
 */
#include "game/services/AdsFullCondition.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(AdsFullCondition, adsName, adsQuota, adsCooldown)

}  // namespace game
