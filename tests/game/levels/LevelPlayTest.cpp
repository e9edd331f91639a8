// Whole levels played headless through injected pointer events.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace game {
namespace {

class LevelPlayTest : public PlayFixture {};

// The hero takes the enemy's 3 on top of its 5 and has 8. The food on the second floor is left
// alone, which shows that a kind 0 level needs no cleared floors beyond its enemies.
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

namespace game {
namespace {

TEST_F(LevelPlayTest, LevelWithoutDataShowsComingSoonAndDriverStops) {
  UseLevels(R"([{"level":1,"typeLevel":0,"pointStart":5,"listTower":[]}])");
  // Level 77 is not in the table. The five-second limit keeps the run short should the driver fail
  // to stop by itself.
  auto r = Play(77, "drag:0.0", 5);
  EXPECT_FALSE(r.decided);
  EXPECT_NE(r.note.find("coming-soon"), std::string::npos) << r.note;
  EXPECT_TRUE(plat::GameObject::Find("CommingSoon"));
  EXPECT_FALSE(plat::GameObject::Find("TowerEnemy"));
}

TEST_F(LevelPlayTest, DriverStoppedMidDragLeavesNoFingerDown) {
  UseLevels(R"([{"level":5,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":3}]}]}]}])");
  BeginPlan(5, "drag:0.0");
  // Stops while the button is held. Play then replaces the fixture's driver, which destroys this
  // one in the middle of its drag.
  ASSERT_TRUE(RunUntil([] { return plat::Input::GetMouseButton(0); }, 10));
  // The next run's first press must pick the hero up, not count as a move of that finger.
  auto r = Play(5, "drag:0.0");
  EXPECT_TRUE(r.won) << r.note;
}

TEST_F(LevelPlayTest, PlanTexts) {
  struct Case {
    const char* text;
    bool ok;
    std::string formatted;
  };
  // A move is tower.floor, and a bare pair counts as a drag. Spaces separate moves as commas do,
  // and formatting always writes the full form. An empty text is a valid plan without moves, while
  // an unknown verb, a lone number or a negative tower is refused.
  const Case cases[] = {
      {"drag:1.0,tap:1.2", true, "drag:1.0,tap:1.2"},
      {"0.1 0.0", true, "drag:0.1,drag:0.0"},
      {"", true, ""},
      {"hop:1.0", false, ""},
      {"drag:1", false, ""},
      {"tap:-1.0", false, ""},
  };
  for (const auto& c : cases) {
    auto plan = LevelPlayDriver::ParsePlan(c.text);
    EXPECT_EQ(bool(plan), c.ok) << c.text;
    if (plan) {
      EXPECT_EQ(LevelPlayDriver::FormatPlan(*plan), c.formatted) << c.text;
    }
  }
}

}  // namespace
}  // namespace game
