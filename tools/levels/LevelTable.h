#pragma once

#include "tools/levels/LevelData.h"

namespace spire::levels {

// Level lookup as the game does it: 1..200 by number (first record wins), later levels
// through the level-random cycle.
class LevelTable {
 public:
  static constexpr int kTableLevels = 200;
  static const LevelData* Find(const LevelConfig& config, const LevelRandom& random, int level);
};

}  // namespace spire::levels
