#pragma once

#include <cstdint>

#include "game/rules/LevelRecords.h"

namespace spire::levels {

using game::LevelConfig;
using game::LevelData;
using game::LevelRandom;

struct GeneratedTables {
  LevelConfig levels;
  LevelRandom random;
};

// Builds the shipped level tables from a seed. Every level is checked by the solver
// (winnable, no dead end, and from level 4 on at least one losing choice) before it
// is accepted; the same seed always gives the same tables.
class LevelGenerator {
 public:
  static constexpr std::uint64_t kShippedSeed = 20240917;
  static constexpr int kLevelCount = 200;
  static constexpr int kMaxTowers = 5;
  static constexpr int kMaxFloorsPerTower = 6;
  static constexpr int kTutorialLevels = 3;
  static constexpr std::int32_t kPowerCap = 4'000'000;  // far below 2^24, where float sums stay exact

  explicit LevelGenerator(std::uint64_t seed = kShippedSeed) : seed_(seed) {}

  // Throws std::runtime_error when a level cannot be made.
  GeneratedTables Generate() const;
  LevelData GenerateLevel(int level) const;

  // The hand-made levels the first three tutorials are scripted for.
  static LevelData TutorialLevel(int level);

 private:
  std::uint64_t seed_;
};

}  // namespace spire::levels
