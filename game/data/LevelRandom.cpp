/*
 * Gives LevelRandom its JSON form, one integer list under config.
 */
#include "game/data/LevelRandom.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(LevelRandom, config)

}  // namespace game
