/*
 * Gives a reward, a login day and the login table their JSON form.
 */
#include "game/data/Reward.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(Reward, id, quantity, source, sourceDetail)
PLAT_JSON_RECORD(LoginDailyReward, day, rewards)
PLAT_JSON_RECORD(LoginDailyConfig, listConfig)

}  // namespace game
