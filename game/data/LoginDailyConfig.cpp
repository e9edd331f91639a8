/*
 * Gives LoginDailyConfig its JSON form, a list under listConfig.
 */
#include "game/data/LoginDailyConfig.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(LoginDailyConfig, listConfig)

}  // namespace game
