/*
 * Gives LevelConfig its JSON form, a single list under listLevelData.
 */
#include "game/data/LevelConfig.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(LevelConfig, listLevelData)

}  // namespace game
