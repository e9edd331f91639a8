// Whole levels played headless through injected pointer events.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"

namespace game {
namespace {

class LevelPlayTest : public PlayFixture {};

TEST_F(LevelPlayTest, KindZeroLevelIsWonByTheLastEnemysDeath) {
  UseLevels(R"([{"level":5,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":3}]},
      {"data":[{"typeObject":"ob_0","point":4}]}]}]}])");
  auto r = Play(5, "drag:0.0");
  EXPECT_TRUE(r.decided) << r.note;
  EXPECT_TRUE(r.won);
  EXPECT_EQ(Player::Instance->point, 8);
  double win = LogTime("Win Level");
  ASSERT_GE(win, 0);
  EXPECT_NEAR(MessageTime("OnGameWin") - win, 2.0, 1e-6);
}

}  // namespace
}  // namespace game
