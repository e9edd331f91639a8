#pragma once
#include <vector>

#include "game/data/LevelData.h"
#include "platform/system/JsonRecord.h"

namespace game {

// The level table ("Level_Config").
struct LevelConfig {
  std::vector<LevelData> listLevelData;
};
PLAT_JSON_DECLARE(LevelConfig)

}  // namespace game
