/*
 * Checks the level generator as a function of its seed: equal seeds must give equal tables, and
 * what it makes must pass the solver and keep within the size limits.
 */
#include "tools/levels/LevelGenerator.h"

#include <gtest/gtest.h>

#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"

namespace spire::levels {
namespace {

TEST(LevelGenerator, SameSeedSameTables) {
  const auto a = LevelGenerator(7).Generate();
  const auto b = LevelGenerator(7).Generate();
  EXPECT_EQ(LevelJson::WriteConfig(a.levels), LevelJson::WriteConfig(b.levels));
  EXPECT_EQ(a.random, b.random);
  const auto c = LevelGenerator(8).Generate();
  // Guards against a generator that ignores its seed, which would pass the checks above.
  EXPECT_NE(LevelJson::WriteConfig(a.levels), LevelJson::WriteConfig(c.levels));
}

TEST(LevelGenerator, AnySeedGivesPlayableLevels) {
  const auto tables = LevelGenerator(12345).Generate();
  // Without this, an empty table would skip the loop and pass.
  ASSERT_EQ(tables.levels.listLevelData.size(), static_cast<std::size_t>(LevelGenerator::kLevelCount));
  for (const auto& level : tables.levels.listLevelData) {
    const SolveResult r = LevelSolver::Solve(level);
    EXPECT_TRUE(r.winnable) << "level " << level.level;
    EXPECT_FALSE(r.deadEndPlan) << "level " << level.level;
    // Tutorial levels may be impossible to lose, so a losing plan is asked for just from the level
    // after them.
    if (level.level > LevelGenerator::kTutorialLevels) {
      EXPECT_TRUE(r.losingPlan) << "level " << level.level;
    }
    EXPECT_LE(level.listTower.size(), static_cast<std::size_t>(LevelGenerator::kMaxTowers));
    for (const auto& tower : level.listTower) {
      EXPECT_LE(tower.listBlock.size(), static_cast<std::size_t>(LevelGenerator::kMaxFloorsPerTower));
    }
  }
}

TEST(LevelGenerator, TutorialLevelsDoNotDependOnTheSeed) {
  for (int n = 1; n <= LevelGenerator::kTutorialLevels; ++n) {
    // TutorialLevel is static and takes no seed, so it serves as the fixed form to compare with.
    EXPECT_EQ(LevelGenerator(1).GenerateLevel(n), LevelGenerator::TutorialLevel(n));
  }
}

}  // namespace
}  // namespace spire::levels
