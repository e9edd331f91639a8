// The shipped levels played by the bot with the solver's plans: every level is won, and a
// level with a losing choice is lost when that choice is made.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "PlayFixture.h"
#include "platform/system/Resources.h"
#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"
#include "game/rules/LevelTable.h"

namespace game {
namespace {

// The config is parsed once, on the first call, and lives until the program ends, so pointers into
// its level list stay valid. If the resource can't be loaded, an empty JSON object is parsed
// instead.
const LevelConfig& ShippedConfig() {
  static const LevelConfig config =
      spire::levels::LevelJson::ParseConfig(plat::Resources::LoadText("Level_Config").value_or("{}"));
  return config;
}

// Joins the moves with commas, each with its own prefix: two moves A and B give "drag:A,drag:B",
// and no moves give an empty plan.
std::string DragPlan(const std::vector<Move>& moves) {
  std::string plan;
  for (const auto& m : moves) plan += (plan.empty() ? "drag:" : ",drag:") + m.ToString();
  return plan;
}

class ShippedLevelPlay : public PlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelPlay, SolverPlanWinsAndLosingChoiceLoses) {
  const int level = GetParam();
  const LevelData* data = nullptr;
  for (const auto& l : ShippedConfig().listLevelData)
    if (l.level == level) {
      data = &l;
      break;
    }
  ASSERT_NE(data, nullptr) << "level " << level << " is not shipped";
  const auto solved = spire::levels::LevelSolver::Solve(*data);
  // Stops here for an unwinnable level, since the plan played next would mean nothing.
  ASSERT_TRUE(solved.winnable) << solved.error;

  auto won = Play(level, DragPlan(solved.plan), 240);
  EXPECT_TRUE(won.decided) << "level " << level << " plan " << DragPlan(solved.plan) << ": " << won.note;
  EXPECT_TRUE(won.won) << "level " << level << " plan " << DragPlan(solved.plan);

  if (solved.losingPlan) {
    auto lost = Play(level, DragPlan(*solved.losingPlan), 240);
    // Checked apart from the result, so that a run that never reached an end does not pass as a
    // loss.
    EXPECT_TRUE(lost.decided) << "level " << level << " losing plan " << DragPlan(*solved.losingPlan) << ": " << lost.note;
    EXPECT_FALSE(lost.won) << "level " << level << " losing plan " << DragPlan(*solved.losingPlan);
  }
}

// Range leaves out its end value, so the + 1 is what brings in the last table level.
INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevelPlay, ::testing::Range(1, LevelTable::LAST_TABLE_LEVEL + 1));

}  // namespace
}  // namespace game
