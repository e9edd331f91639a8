#pragma once
// The engine-JSON functions of the level records, for plat::json::FromJson/ToJson.
#include "game/rules/LevelRecords.h"
#include "platform/system/JsonRecord.h"

namespace game {

PLAT_JSON_DECLARE(ObjectData)
PLAT_JSON_DECLARE(Block)
PLAT_JSON_DECLARE(Tower)
PLAT_JSON_DECLARE(LevelData)
PLAT_JSON_DECLARE(LevelConfig)
PLAT_JSON_DECLARE(LevelRandom)

}  // namespace game
