#pragma once
#include <vector>

#include "game/data/Tower.h"
#include "platform/system/JsonRecord.h"

namespace game {

// One configured level.
struct LevelData {
  int level = 0;
  int typeLevel = 0;  // mission kind
  int pointStart = 0;  // the hero's power at the start
  std::vector<Tower> listTower;  // enemy towers from left to right
};
PLAT_JSON_DECLARE(LevelData)

}  // namespace game
