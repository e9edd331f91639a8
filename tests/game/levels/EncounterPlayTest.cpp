// Encounters played on a floor: the hero's power after each kind of object, the loss
// against a stronger enemy and its aftermath, the win by each kind of target.
#include <gtest/gtest.h>

#include <string>

#include "PlayFixture.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "game/play/PointFormat.h"
#include "game/play/TargetObject.h"
#include "platform/render/Text.h"
#include "game/play/TowerPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"

namespace game {
namespace {

// One object on the first floor, a target above it so the level goes on.
std::string SingleObjectLevel(int start, const std::string& kind, const std::string& point) {
  // The point is spliced in without quotes and must therefore be valid JSON number text, such as
  // "0.5" or "-7". The entry is level 7, the number its callers have to start.
  return R"([{"level":7,"typeLevel":2,"pointStart":)" + std::to_string(start) +
         R"(,"listTower":[{"listBlock":[{"data":[{"typeObject":")" + kind + R"(","point":)" + point +
         R"(}]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])";
}

class EncounterPlayTest : public PlayFixture {};

TEST_F(EncounterPlayTest, PowerAfterEachKindOfObject) {
  // The point is text so that fractions and signs reach the level data unchanged. A case with
  // lives false expects the hero dead and its power at 0.
  struct Case {
    const char* what;
    int start;
    const char* kind;
    const char* point;
    bool lives;
    int power;
  };
  // Results are cut to whole numbers: 3 times 0.5 is 1.5 and gives 1, and 10 plus 9.5 is 19.5 and
  // gives 19. A sum of zero or less kills, so 7 - 7 is fatal while 7 - 6 leaves a living hero with
  // 1. An enemy of equal power wins.
  const Case cases[] = {
      {"food adds", 5, "ob_0", "4", true, 9},
      {"food to zero kills", 7, "ob_0", "-7", false, 0},
      {"food to one lives", 7, "ob_0", "-6", true, 1},
      {"struck item adds", 4, "ob_1", "5", true, 9},
      {"power-up adds", 4, "ob_2", "6", true, 10},
      {"trap snaps then adds", 10, "ob_3", "-3", true, 7},
      {"trap to zero kills", 10, "ob_3", "-10", false, 0},
      {"multiplier doubles", 6, "m_0", "2", true, 12},
      {"half multiplier truncates", 3, "m_0", "0.5", true, 1},
      {"zero multiplier kills", 3, "m_0", "0", false, 0},
      {"weaker fraction truncates", 10, "e_0", "9.5", true, 19},
      {"weaker negative lowers", 10, "e_0", "-5", true, 5},
      {"stronger negative kills", 10, "e_0", "-20", false, 0},
      {"equal enemy kills", 10, "e_0", "10", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLevels(SingleObjectLevel(c.start, c.kind, c.point));
    StartLevel(7);
    RunUntilReady();
    DragHeroTo(0, 0);
    // The wait also ends when the level is decided, so it serves the cases that kill the hero as
    // well.
    ASSERT_TRUE(RunUntilReady());
    // Read again for each case, because StartLevel loads the scene anew and the hero of the
    // previous case is not the one to check.
    Player* hero = Player::Instance;
    EXPECT_EQ(hero->state == PlayerState::DIE, !c.lives);
    EXPECT_EQ(hero->point, c.power);
    Run(1.2);  // the label counts to the new power
    EXPECT_EQ(hero->pointText->text, PointFormat::Grouped(c.power));
    if (std::string(c.kind) == "ob_2") {
      EXPECT_TRUE(hero->isPower);
    }
  }
}

// The hero goes from 10 to 13 to 15 and then meets 20.
TEST_F(EncounterPlayTest, LossAgainstStrongerEnemyCollapsesTheTowerAndReportsLater) {
  // Two floors cleared (the hero's tower grows to three), then a stronger enemy.
  UseLevels(R"([{"level":8,"typeLevel":2,"pointStart":10,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":3}]},{"data":[{"typeObject":"e_0","point":2}]},
      {"data":[{"typeObject":"e_1","point":20}]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  // The plan is begun rather than played to its end because the test has to look at the scene
  // between frames.
  BeginPlan(8, "drag:0.0,drag:0.1,drag:0.2");
  plat::HeadlessRunner runner(1.0 / 60.0);
  double death = -1;
  double collapse[3] = {-1, -1, -1};
  // The condition doubles as a probe that runs as the frames go by. It notes the first time the
  // hero is seen dead and the first time each floor plays its collapse clip, and it ends the run
  // when the loss is reported. The hero is tested for null because the plan begins before the
  // scene is up.
  runner.RunUntil([&] {
    if (Player::Instance && Player::Instance->state == PlayerState::DIE && death < 0) death = plat::Time::time();
    for (int i = 0; i < 3; ++i) {
      BlockObject* f = HeroFloor(i);
      if (collapse[i] < 0 && f && f->animator->currentClip() == "BlockDisAppear") collapse[i] = plat::Time::time();
    }
    return MessageCount("OnGameLose") > 0;
  }, 60);
  ASSERT_GE(death, 0);
  EXPECT_NEAR(MessageTime("OnPlayerDie"), death, 1.0 / 60 + 1e-9);
  // The level is decided first and the bus hears of it two seconds later.
  EXPECT_NEAR(MessageTime("OnGameLose") - LogTime("Lose Level"), 2.0, 1e-6);
  // The floors collapse one after another from the bottom, at 0, 0.5 and 1 s after the death
  // message. A floor that did not collapse keeps -1 and fails here.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(collapse[i] - MessageTime("OnPlayerDie"), 0.5 * i, 1.0 / 60 + 1e-9) << "floor " << i;
  EXPECT_EQ(Player::Instance->point, 0);
  EXPECT_EQ(Player::Instance->pointText->text, "0");
  EXPECT_EQ(MessageCount("OnGameWin"), 0);
}

TEST_F(EncounterPlayTest, EachTargetKindWinsTheLevel) {
  for (const char* kind : {"tg_0", "tg_1", "tg_2"}) {
    SCOPED_TRACE(kind);
    // The records pile up over the whole test, so the last kind's messages are dropped before the
    // next run.
    messages_.clear();
    UseLevels(SingleObjectLevel(5, kind, "0"));
    auto r = Play(7, "drag:0.0,drag:0.1");
    EXPECT_TRUE(r.decided) << r.note;
    EXPECT_TRUE(r.won);
    EXPECT_EQ(Player::Instance->state, PlayerState::WIN);
  }
}

// The hero visits the target twice. Without the key the visit leaves the level undecided, shows
// the tooltip and lets the player drag again; with the key the same floor wins.
TEST_F(EncounterPlayTest, CagedTargetNeedsItsKey) {
  UseLevels(R"([{"level":9,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"ob_5","point":0}]},{"data":[{"typeObject":"tg_3","point":0}]}]}]}])");
  StartLevel(9);
  RunUntilReady();
  DragHeroTo(0, 1);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_FALSE(LevelController::Instance->levelOver());
  auto* target = plat::GameObject::FindObjectOfType<TargetObject>();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->toolTip->activeSelf());
  EXPECT_TRUE(Player::Instance->canDragChangeBlock);

  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(Player::Instance->hasKey);
  EXPECT_FALSE(target->toolTip->activeSelf());  // the key reached its slot
  DragHeroTo(0, 1);
  ASSERT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
  EXPECT_EQ(target->saPlayer->AnimationName(), "open");
}

// The counterpart of the kind 0 level, which the last enemy's death does win.
TEST_F(EncounterPlayTest, KindOneLevelIsNotWonByKillingEveryEnemy) {
  UseLevels(R"([{"level":10,"typeLevel":1,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":1}]},{"data":[{"typeObject":"ob_0","point":1}]},
      {"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(10);
  RunUntilReady();
  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(LevelController::Instance->listEnemy.empty());
  // A win reaches the bus two seconds after it is decided, so three seconds are enough for a wrong
  // one to show up.
  Run(3);
  EXPECT_FALSE(LevelController::Instance->levelOver());
  EXPECT_EQ(MessageCount("OnGameWin"), 0);
}

// The only enemy stands on the only floor of the only tower, so its death wins the level and
// empties the last tower at once. With no next tower the level stays at x = 0, where a scroll
// would move it by -600.
TEST_F(EncounterPlayTest, EmptyingTheLastTowerNeitherCapturesNorScrolls) {
  UseLevels(R"([{"level":11,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":3}]}]}]}])");
  auto r = Play(11, "drag:0.0");
  EXPECT_TRUE(r.won);
  EXPECT_GE(LogTime("Hết rồi"), 0);
  EXPECT_FALSE(plat::GameObject::Find("TowerPlayer (0)"));
  EXPECT_FLOAT_EQ(LevelController::Instance->transform()->localPosition.x, 0);
}

}  // namespace
}  // namespace game
