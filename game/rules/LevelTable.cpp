/*
 * Finds a level's record by linear search, after mapping numbers beyond the table into the replay
 * cycle.
 */
#include "game/rules/LevelTable.h"

#include <cstddef>

namespace game {

const LevelData* LevelTable::Find(const LevelConfig& config, const LevelRandom& random, int level) {
  if (level > LAST_TABLE_LEVEL) {
    const auto& cycle = random.config;
    if (cycle.empty()) return nullptr;  // nothing to replay
    // With 100 entries, level 201 takes entry 161 % 100 = 61.
    const long long index = (static_cast<long long>(level) - CYCLE_OFFSET) % static_cast<long long>(cycle.size());
    level = cycle[static_cast<std::size_t>(index)];
  }
  for (const LevelData& data : config.listLevelData) {
    if (data.level == level) return &data;
  }
  return nullptr;
}

}  // namespace game
