#pragma once
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

// The level numbers replayed in a cycle beyond the last table level ("LevelRandomConfig").
struct LevelRandom {
  std::vector<int> config;
};
PLAT_JSON_DECLARE(LevelRandom)

}  // namespace game
