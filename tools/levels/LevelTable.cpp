/*
 * Swaps a level number beyond the table for one from the cycle, then finds either kind with the
 * same first-match scan.
 */
#include "tools/levels/LevelTable.h"

namespace spire::levels {

const LevelData* LevelTable::Find(const LevelConfig& config, const LevelRandom& random, int level) {
  if (level > kTableLevels) {
    const int n = static_cast<int>(random.config.size());
    if (n == 0) return nullptr;
    // With 7 entries, level 201 takes index 161 % 7 = 0.
    level = random.config[static_cast<std::size_t>((level - 40) % n)];
  }
  for (const auto& l : config.listLevelData) {
    if (l.level == level) return &l;
  }
  return nullptr;
}

}  // namespace spire::levels
