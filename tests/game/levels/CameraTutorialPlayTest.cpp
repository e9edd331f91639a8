// The opening camera move, the end-of-level zoom, and the tutorials of levels 1 to 3.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/BlockObject.h"
#include "game/play/CamFollow.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "game/play/RectOffsets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "game/play/TutorialManager.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"

namespace game {
namespace {

// The helpers read live singletons, so LevelMain needs a loaded scene, while Tutorial and Step
// also work once the tutorial object has gone.
class CameraTutorialPlayTest : public PlayFixture {
 protected:
  static RectOffsets* LevelMain() { return Player::Instance->_camFollow->levelMain; }
  static TutorialManager* Tutorial() { return plat::GameObject::FindObjectOfType<TutorialManager>(); }
  // Gives an empty string when no tutorial exists, so a check or a polling condition that expects
  // a step name simply does not match instead of following a null pointer.
  static std::string Step() {
    auto* t = Tutorial();
    return t ? t->tutorialStateMachine->currentStateName() : "";
  }
};

// The target sits in the second tower, outside the first view, so the level opens zoomed in on it
// with dragging locked. The test samples the move at its start, just after the zoom ends, and when
// control returns to the player.
TEST_F(CameraTutorialPlayTest, OpeningMoveStartsOnTheTargetAndGlidesBack) {
  // Target on tower 1, floor 3: framing point (-600, -200).
  UseLevels(R"([{"level":12,"typeLevel":2,"pointStart":5,"listTower":[
      {"listBlock":[{"data":[{"typeObject":"e_0","point":1}]}]},
      {"listBlock":[{"data":[]},{"data":[]},{"data":[]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(12);  // the target search has run
  const double start = plat::Time::time();
  // The offsets below are twice the framing point: -600 gives -1200 and -200 gives -400.
  EXPECT_EQ(LevelController::Instance->openingFramingPoint(), plat::Vector2(-600, -200));
  // LogTime gives -1 for an absent line, so this checks that the framing was logged at all.
  EXPECT_GE(LogTime("-200, 3"), 0);
  EXPECT_EQ(LevelMain()->offsetMin(), plat::Vector2(-1200, -400));
  EXPECT_EQ(LevelMain()->offsetMax(), plat::Vector2(-1200, -400));
  EXPECT_FLOAT_EQ(LevelMain()->transform()->localScale.x, 1.5f);
  EXPECT_FALSE(Player::Instance->canDragChangeBlock);

  plat::HeadlessRunner runner(1.0 / 60.0);
  // The extra 0.05 s is three frames past the end of the zoom at 1.5 s. Scale and offset are
  // checked apart because the scale settles first, while the offset is still moving.
  runner.RunSeconds(1.55);  // 1 s still, then the zoom ends after half a second
  EXPECT_FLOAT_EQ(LevelMain()->transform()->localScale.x, 1.0f);
  EXPECT_LT(LevelMain()->offsetMin().x, -1.0f);  // the glide goes on
  EXPECT_FALSE(Player::Instance->canDragChangeBlock);
  // Dragging is given back at the end of the whole move, about 2 s after the start, and not when
  // the zoom ends. The tolerance is two frames.
  ASSERT_TRUE(runner.RunUntil([] { return Player::Instance->canDragChangeBlock; }, 1));
  EXPECT_NEAR(plat::Time::time() - start, 2.0, 2.0 / 60);
  EXPECT_EQ(LevelMain()->offsetMin(), plat::Vector2(0, 0));
}

// The target is on floor 3 again, but in the first tower, so there is nothing to glide back from.
TEST_F(CameraTutorialPlayTest, NoOpeningMoveForATargetInTheFirstView) {
  UseLevels(R"([{"level":12,"typeLevel":2,"pointStart":5,"listTower":[
      {"listBlock":[{"data":[]},{"data":[]},{"data":[]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(12);
  // An opening move would still be in its one-second hold after 0.5 s, with a scale of 1.5 and
  // offsets away from zero, so this moment tells the two cases apart.
  Run(0.5);
  EXPECT_EQ(LevelMain()->offsetMin(), plat::Vector2(0, 0));
  EXPECT_FLOAT_EQ(LevelMain()->transform()->localScale.x, 1.0f);
  EXPECT_TRUE(Player::Instance->canDragChangeBlock);
}

TEST_F(CameraTutorialPlayTest, EndOfLevelZoomFramesTheHerosFloor) {
  UseLevels(R"([{"level":12,"typeLevel":2,"pointStart":5,"listTower":[
      {"listBlock":[{"data":[]},{"data":[]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(12);
  RunUntilReady();
  // The two lower floors are empty, so the hero can go straight to the target on floor 2.
  DragHeroTo(0, 2);
  plat::HeadlessRunner runner(1.0 / 60.0);
  ASSERT_TRUE(runner.RunUntil([] { return LevelController::Instance->levelOver(); }, 10));
  CamFollow* cam = Player::Instance->_camFollow;
  // Counted from the frame in which levelOver turns true. The offset is only bounded here because
  // it is in motion; the exact values are checked after the zoom.
  runner.RunSeconds(1.25 + 0.25);  // the zoom starts 1.25 s after the win and is half done
  EXPECT_GT(cam->rf->offsetMin().y, -330.0f);
  EXPECT_LT(cam->rf->offsetMin().y, 0.0f);
  EXPECT_FALSE(cam->layerBlack->activeSelf());
  auto heroSprites = Player::Instance->gameObject()->GetComponentsInChildren<plat::SpriteRenderer>(true);
  // Without this an empty list would let the sorting loop below pass without checking anything.
  ASSERT_FALSE(heroSprites.empty());
  // Brings the total to 1.8 s after the win, just past the end of the zoom at 1.75 s, where
  // offsets and scale have their final values.
  runner.RunSeconds(0.3);
  EXPECT_EQ(cam->rf->offsetMin(), plat::Vector2(-343, -90));
  EXPECT_EQ(cam->rf->offsetMax(), plat::Vector2(-343, -90));
  EXPECT_TRUE(cam->layerBlack->activeSelf());
  // The dark layer dims the level, not the hero.
  const int dark = cam->layerBlack->GetComponent<plat::SpriteRenderer>()->sortingOrder;
  for (plat::SpriteRenderer* r : heroSprites) EXPECT_GT(r->sortingOrder, dark) << r->gameObject()->name;
  EXPECT_FLOAT_EQ(cam->canvas->transform()->localScale.x, 1.5f);
  EXPECT_EQ(cam->objectToFollow, Player::Instance->gameObject());
  EXPECT_FALSE(Player::Instance->pointText->gameObject()->activeSelf());
}

// One table serves the three tutorial tests, and StartLevel picks the entry. The powers let the
// hero win in floor order: in level 2 it starts with 10, beats 5 to reach 15, and only then is
// stronger than the 12 on the next floor.
constexpr const char* kTutorialLevels = R"([
  {"level":1,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":3}]},{"data":[{"typeObject":"tg_0","point":0}]}]}]},
  {"level":2,"typeLevel":2,"pointStart":10,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":5}]},{"data":[{"typeObject":"e_1","point":12}]},
     {"data":[{"typeObject":"tg_1","point":0}]}]}]},
  {"level":3,"typeLevel":2,"pointStart":8,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":4}]},{"data":[{"typeObject":"tg_1","point":0}]}]}]}])";

TEST_F(CameraTutorialPlayTest, LevelOneTeachesTheDrag) {
  UseLevels(kTutorialLevels);
  StartLevel(1);
  Run(0.3);  // made at 0.25 s; its first step starts the frame after
  ASSERT_NE(Tutorial(), nullptr);
  EXPECT_EQ(Tutorial()->transform()->parent()->gameObject()->name, "GamePlay");
  EXPECT_EQ(Step(), "StepDrag");
  EXPECT_FALSE(Floor(0, 0)->canClick);
  EXPECT_FALSE(Floor(0, 1)->canClick);

  // The half second gives a wrongly accepted tap time to send the hero off; preFloor staying null
  // shows that no move was made.
  TapFloor(0, 0);  // taps do not count here
  Run(0.5);
  EXPECT_EQ(Player::Instance->preFloor.get(), nullptr);
  DragHeroTo(0, 5);  // released over nothing: back home, the step stays
  Run(0.5);
  EXPECT_EQ(Step(), "StepDrag");
  EXPECT_TRUE(Tutorial()->handObject->activeSelf());

  DragHeroTo(0, 0);
  Run(0.1);
  EXPECT_EQ(Step(), "StepEnd");
  // The end step is still current right after the drag, and the tutorial object goes within the
  // following second.
  Run(1.0);
  EXPECT_EQ(Tutorial(), nullptr);
}

TEST_F(CameraTutorialPlayTest, LevelTwoTeachesTheTap) {
  UseLevels(kTutorialLevels);
  StartLevel(2);
  Run(0.3);
  EXPECT_EQ(Step(), "StepTap1");
  // TapFloor runs a frame after the release, so the new step can be read as soon as it returns.
  TapFloor(0, 0);
  EXPECT_EQ(Step(), "StepWait");
  ASSERT_TRUE(RunUntil([&] { return Step() == "StepTap2"; }, 3));
  // The second tap needs both the tutorial at its second step and a hero that has finished the
  // first encounter, so the two waits are separate.
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(Player::Instance->currentFloor.get(), Floor(0, 0));
  TapFloor(0, 1);
  EXPECT_EQ(Step(), "StepEnd");
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(Player::Instance->currentFloor.get(), Floor(0, 1));
  EXPECT_EQ(Tutorial(), nullptr);
}

TEST_F(CameraTutorialPlayTest, LevelThreeComparesTheNumbersAndTheHeroWaits) {
  UseLevels(kTutorialLevels);
  StartLevel(3);
  Run(0.3);
  EXPECT_EQ(Step(), "StepCalculate");
  EXPECT_TRUE(Player::Instance->isTutorial);
  DragHeroTo(0, 0);  // during the lesson the hero pauses before a weaker enemy
  ASSERT_TRUE(RunUntilReady(10));
  // The value -1 marks a line not yet found, so the first match of each is kept. If neither line
  // is logged the difference is 0, and the check for 4 s fails.
  double met = -1, struck = -1;
  for (const auto& l : logs_) {
    // The line carries the enemy's power and then the hero's, 4 and 8 from the level 3 entry.
    // Encounter lines are the Debug lines that the fixture lets into logs_.
    if (met < 0 && l.text == "encounter e_0 4 with power 8") met = l.time;
    if (struck < 0 && l.text == "Enemy Tấn công ") struck = l.time;
  }
  EXPECT_NEAR(struck - met, 4.0, 1.0 / 60 + 1e-6);  // met in a fixed step, struck in a frame
  ASSERT_TRUE(RunUntil([&] { return Step() == "StepDrag"; }, 5));
  EXPECT_FALSE(Player::Instance->isTutorial);
  EXPECT_FALSE(Tutorial()->descriptionText->activeSelf());
}

// Uses level 1 so that its drag lesson appears, but with an enemy of 30 against a hero of 5, which
// makes the taught move fatal.
TEST_F(CameraTutorialPlayTest, DeathDuringALessonRemovesIt) {
  UseLevels(R"([{"level":1,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":30}]},{"data":[{"typeObject":"tg_0","point":0}]}]}]}])");
  StartLevel(1);
  Run(0.3);
  ASSERT_NE(Tutorial(), nullptr);
  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntil([] { return Player::Instance->state == PlayerState::DIE; }, 5));
  // The tutorial is removed in response to the death, so one more frame is run before looking for
  // it.
  Run(1.0 / 60);
  EXPECT_EQ(Tutorial(), nullptr);
}

}  // namespace
}  // namespace game
