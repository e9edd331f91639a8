#pragma once
#include "game/rules/LevelRecords.h"

namespace game {

// Which record plays a level number: 1..LAST_TABLE_LEVEL by their own number (the first
// record wins), later numbers through the level-random list as a cycle.
class LevelTable {
 public:
  static constexpr int LAST_TABLE_LEVEL = 200;
  // Level n above the table replays entry (n - CYCLE_OFFSET) mod count, so level 201
  // starts at entry 161 mod count.
  static constexpr int CYCLE_OFFSET = 40;

  // The record, or null when the number (after the cycle) has none or the cycle is empty.
  static const LevelData* Find(const LevelConfig& config, const LevelRandom& random, int level);
};

}  // namespace game
