/*
 * Gives LevelData its JSON form: three integers and the tower list.
 */
#include "game/data/LevelData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(LevelData, level, typeLevel, pointStart, listTower)

}  // namespace game
