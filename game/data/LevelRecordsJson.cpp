/*
 * Defines the JSON functions of six level records: the nested chain from LevelConfig down to
 * ObjectData, and the separate LevelRandom.
 */
#include "game/data/LevelRecordsJson.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(ObjectData, typeObject, point)
PLAT_JSON_RECORD(Block, typeBlock, data)
PLAT_JSON_RECORD(Tower, listBlock)
PLAT_JSON_RECORD(LevelData, level, typeLevel, pointStart, listTower)
PLAT_JSON_RECORD(LevelConfig, listLevelData)
PLAT_JSON_RECORD(LevelRandom, config)

}  // namespace game
