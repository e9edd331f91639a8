#include "tools/levels/LevelSolver.h"

#include <gtest/gtest.h>

#include "tests/support/LevelFixture.h"
#include "game/rules/RuleModel.h"

namespace spire::levels {
namespace {

using game::RuleState;
using test::MakeLevel;

RuleModel::Outcome Replay(const LevelData& level, const std::vector<Move>& plan) {
  const RuleModel model(level);
  RuleState s = model.Initial();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const auto r = model.Apply(s, plan[i]);
    if (r.outcome != RuleModel::Outcome::Continue || i + 1 == plan.size()) return r.outcome;
    s = r.state;
  }
  return RuleModel::Outcome::Continue;
}

TEST(LevelSolver, FindsTheOnlyWinningOrderAndTheShortestLoss) {
  // 10 must take the 6 before the 15, and both before the 20 guarding the target.
  const LevelData level = MakeLevel(1, 10, "e_0:15 | e_0:6 | e_1:20 tg_1");
  const SolveResult r = LevelSolver::Solve(level);
  ASSERT_TRUE(r.winnable);
  EXPECT_EQ(r.plan, (std::vector<Move>{{0, 1}, {0, 0}, {0, 2}}));
  ASSERT_TRUE(r.losingPlan);
  EXPECT_EQ(r.losingPlan->size(), 1U);
  EXPECT_EQ(Replay(level, *r.losingPlan), RuleModel::Outcome::Lost);
  EXPECT_FALSE(r.deadEndPlan);
}

TEST(LevelSolver, ReportsAnUnwinnableLevel) {
  const SolveResult r = LevelSolver::Solve(MakeLevel(1, 10, "e_0:3 | e_0:40 tg_1"));
  EXPECT_FALSE(r.winnable);
  EXPECT_TRUE(r.plan.empty());
  EXPECT_TRUE(r.losingPlan);
}

TEST(LevelSolver, LevelWithoutLosingChoice) {
  const SolveResult r = LevelSolver::Solve(MakeLevel(1, 10, "e_0:3 | ob_0:2 tg_0"));
  EXPECT_TRUE(r.winnable);
  EXPECT_FALSE(r.losingPlan);
}

TEST(LevelSolver, WinsThroughKeysTeleportsAndTowers) {
  // Key, locked floor, teleport pair, caged target in the second tower.
  const LevelData level =
      MakeLevel(1, 10, "ob_6 e_0:2 | #e_0:11 | ob_0:1 ob_4 e_0:3 ; e_0:4 ob_4 e_0:20 | ob_5 e_0:5 | e_0:30 tg_3");
  const SolveResult r = LevelSolver::Solve(level);
  ASSERT_TRUE(r.winnable);
  EXPECT_EQ(Replay(level, r.plan), RuleModel::Outcome::Won);
}

TEST(LevelSolver, TeleportAcrossTowersIsFollowed) {
  // The pair joins the towers; the other end holds the only way to grow strong enough.
  const LevelData level = MakeLevel(1, 10, "e_0:9 | e_0:1 ob_4 ; e_0:5 ob_4 ob_0:30 | e_0:40 tg_1");
  const SolveResult r = LevelSolver::Solve(level);
  ASSERT_TRUE(r.winnable);
  EXPECT_EQ(Replay(level, r.plan), RuleModel::Outcome::Won);
}

TEST(LevelSolver, DeadEndIsReported) {
  // Kind 1 and no target left once the enemy is gone: nothing can end the level.
  const SolveResult r = LevelSolver::Solve(MakeLevel(1, 10, "e_0:3 | ob_0:2"));
  EXPECT_FALSE(r.winnable);
  ASSERT_TRUE(r.deadEndPlan);
}

TEST(LevelSolver, InvalidLevelCarriesError) {
  const SolveResult r = LevelSolver::Solve(MakeLevel(1, 10, "x_1:3 | tg_1"));
  EXPECT_FALSE(r.winnable);
  EXPECT_NE(r.error.find("x_1"), std::string::npos);
}

TEST(LevelSolver, OrderOfItemsDecides) {
  // Food before the multiplier is strong enough for the guard; the other order is not.
  const LevelData level = MakeLevel(1, 4, "ob_0:4 | m_0:3 | e_0:20 tg_1");
  const SolveResult r = LevelSolver::Solve(level);
  ASSERT_TRUE(r.winnable);
  EXPECT_EQ(r.plan, (std::vector<Move>{{0, 0}, {0, 1}, {0, 2}}));
  ASSERT_TRUE(r.losingPlan);
  EXPECT_EQ(Replay(level, *r.losingPlan), RuleModel::Outcome::Lost);
}

}  // namespace
}  // namespace spire::levels
