/*
 * Gives LoginDailyReward its JSON form: a day number and its rewards.
 */
#include "game/data/LoginDailyReward.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(LoginDailyReward, day, rewards)

}  // namespace game
