// Moving through a level: locked floors and their key, teleports, tower capture and the
// scroll to the next tower.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "game/play/TeleObject.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace game {
namespace {

class ProgressPlayTest : public PlayFixture {};

// The entries with typeBlock 2 are the locked floors, and the first floor holds their key.
TEST_F(ProgressPlayTest, FloorKeyOpensEveryLockedFloor) {
  UseLevels(R"([{"level":4,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"ob_6","point":0}]},
      {"typeBlock":2,"data":[{"typeObject":"e_0","point":1}]},
      {"typeBlock":2,"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(4);
  RunUntilReady();
  BlockObject* home = Player::Instance->currentFloor.get();
  EXPECT_TRUE(Floor(0, 1)->locked);
  EXPECT_TRUE(Floor(0, 1)->lockObject->activeSelf());

  // Both gestures are tried before the key is taken, and the hero must still be on the floor it
  // started from.
  DragHeroTo(0, 1);  // a locked floor is never a drop target
  TapFloor(0, 2);    // nor a tap target
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(Player::Instance->currentFloor.get(), home);

  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntilReady());
  // One key opens both floors at once, although the hero has visited neither.
  for (int f : {1, 2}) {
    EXPECT_FALSE(Floor(0, f)->locked) << f;
    EXPECT_FALSE(Floor(0, f)->lockObject->activeSelf()) << f;
    EXPECT_TRUE(Floor(0, f)->unlockFx->activeSelf()) << f;
  }
  DragHeroTo(0, 2);
  EXPECT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
}

// The enemy on the middle floor has 50 against the hero's 5, so any path through it would be
// fatal. The hero can reach the target only by the teleport.
TEST_F(ProgressPlayTest, TeleportPairMovesTheHeroAndBothDie) {
  UseLevels(R"([{"level":5,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"ob_4","point":0}]},
      {"data":[{"typeObject":"e_0","point":50}]},
      {"data":[{"typeObject":"ob_4","point":0},{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(5);
  RunUntilReady();
  // A Ref tests false once its object is destroyed, which lets the test ask about the floor after
  // it has gone. A raw pointer would dangle.
  plat::Ref<BlockObject> source = Floor(0, 0);
  DragHeroTo(0, 0);
  // No second drag is made: the hero lands on floor 2 by itself and goes on to meet the target
  // standing there.
  ASSERT_TRUE(RunUntil([&] { return Player::Instance->currentFloor.get() == Floor(0, 2); }, 5));
  ASSERT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
  Run(1);
  EXPECT_TRUE(plat::GameObject::FindObjectsOfType<TeleObject>().empty());
  EXPECT_FALSE(source);  // emptied by its teleport's death, it went
  auto* heroTower = plat::GameObject::Find("PlayerTower")->GetComponent<TowerPlayer>();
  // The hero's tower starts with one floor and gains one for the emptied source floor.
  EXPECT_EQ(heroTower->numberCurrentBlock, 2);
  EXPECT_EQ(Player::Instance->point, 5);  // the enemy between them was never met
}

// A teleport's floor that empties while the hero stands on it stays until the hero leaves.
TEST_F(ProgressPlayTest, FloorEmptiedUnderTheTeleportedHeroStaysUntilItLeaves) {
  // Both arrival floors end up empty under the hero, the first when its teleport dies and the
  // second after the enemy of 1 has been beaten too.
  const struct {
    const char* name;
    const char* arrival;  // objects of the floor the hero teleports to
  } cases[] = {
      {"teleport alone", R"({"typeObject":"ob_4","point":0})"},
      {"teleport then an enemy", R"({"typeObject":"ob_4","point":0},{"typeObject":"e_0","point":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseLevels(std::string(R"([{"level":8,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
        {"data":[{"typeObject":"ob_4","point":0}]},
        {"data":[{"typeObject":"e_0","point":1}]},
        {"data":[)") + c.arrival + R"(]},
        {"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
    StartLevel(8);
    RunUntilReady();
    plat::Ref<BlockObject> arrival = Floor(0, 2);
    DragHeroTo(0, 0);
    // Both teleports have to be gone before the floor can count as emptied.
    ASSERT_TRUE(RunUntil([&] { return plat::GameObject::FindObjectsOfType<TeleObject>().empty(); }, 5));
    ASSERT_TRUE(RunUntilReady());
    // Leaves time for a mistaken removal to happen before the floor is checked.
    Run(1);
    ASSERT_NE(Player::Instance, nullptr);
    ASSERT_TRUE(arrival);
    EXPECT_EQ(Player::Instance->currentFloor.get(), arrival.get());
    auto* heroTower = plat::GameObject::Find("PlayerTower")->GetComponent<TowerPlayer>();
    EXPECT_EQ(heroTower->numberCurrentBlock, 2);  // the first floor only

    DragHeroTo(0, 3);
    ASSERT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
    // The count goes from 2 to 3 when the hero leaves, so the arrival floor is credited once and
    // not already on being emptied.
    EXPECT_EQ(heroTower->numberCurrentBlock, 3);  // and the arrival floor once left
    Run(1);
    EXPECT_FALSE(arrival);
  }
}

// Follows the timetable after the first tower empties: the scroll begins at 1 s, the capture comes
// at 1.5 s, and the view then settles on the second tower.
TEST_F(ProgressPlayTest, EmptiedTowerIsCapturedAndTheViewScrollsOn) {
  UseLevels(R"([{"level":6,"typeLevel":2,"pointStart":5,"listTower":[
      {"listBlock":[{"data":[{"typeObject":"e_0","point":1}]}]},
      {"listBlock":[{"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(6);
  RunUntilReady();
  DragHeroTo(0, 0);
  plat::HeadlessRunner runner(1.0 / 60.0);
  ASSERT_TRUE(runner.RunUntil([] { return LevelController::Instance->listEnemy.empty(); }, 10));
  const double death = plat::Time::time();
  // The hidden tower that belongs to this enemy tower and takes over its place on capture.
  TowerPlayer* pair = Tower(0)->towerPlayer;
  EXPECT_FALSE(pair->gameObject()->activeSelf());

  // Stops one frame short of the capture, and the two frames that follow straddle it, which pins
  // the moment without relying on exact frame rounding.
  runner.RunSeconds(1.5 - 1.0 / 60);
  EXPECT_FALSE(pair->gameObject()->activeSelf());
  runner.RunFrames(2);  // the capture, 1.5 s after the tower emptied
  EXPECT_TRUE(pair->gameObject()->activeSelf());
  EXPECT_TRUE(pair->appearFx->activeSelf());
  // The hero now belongs to the captured tower in three ways: its tower reference, its current
  // floor and its parent transform.
  EXPECT_EQ(Player::Instance->towerPlayer.get(), pair);
  EXPECT_EQ(Player::Instance->currentFloor.get(), pair->listBlock[0].get());
  EXPECT_TRUE(Player::Instance->transform()->IsChildOf(pair->transform()));
  EXPECT_NEAR(plat::Time::time() - death, 1.5, 2.0 / 60);
  // The scroll started at 1 s and covers about 78 % of its way in half a second at 60 fps.
  const float x = LevelController::Instance->transform()->localPosition.x;
  // At 78 % the level would be at -468, and the bounds allow -420 to -510. They are wide enough
  // for a frame or two of difference but exclude a scroll that has not begun or has already ended.
  EXPECT_LT(x, -0.70f * 600);
  EXPECT_GT(x, -0.85f * 600);

  // About 4.1 s after the death the scroll has ended exactly one tower width, 600, to the left,
  // and the next tower can be played.
  runner.RunSeconds(2.6);
  EXPECT_FLOAT_EQ(LevelController::Instance->transform()->localPosition.x, -600);
  EXPECT_FALSE(LevelController::Instance->towerChanging());
  DragHeroTo(1, 0);
  EXPECT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
}

TEST_F(ProgressPlayTest, FloorsAboveAClearedFloorFallIntoItsPlace) {
  UseLevels(R"([{"level":7,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":1}]},
      {"data":[{"typeObject":"e_0","point":1}]},
      {"data":[{"typeObject":"tg_1","point":0}]}]}]}])");
  StartLevel(7);
  RunUntilReady();
  // The floor that will be destroyed is held by a Ref; the two that outlive it can be plain
  // pointers.
  plat::Ref<BlockObject> cleared = Floor(0, 0);
  BlockObject* middle = Floor(0, 1);
  BlockObject* top = Floor(0, 2);
  // Heights are taken before the first move, because they are the places the floors above must
  // later drop into.
  const float slot0 = cleared->transform()->localPosition.y;
  const float slot1 = middle->transform()->localPosition.y;
  plat::Transform* roof = Tower(0)->transform()->Find("Roof");
  const float roofDrop = slot1 - slot0;
  const float roofBefore = roof->localPosition.y;

  DragHeroTo(0, 0);
  // The enemy is beaten here, but the emptied floor stays for as long as the hero stands on it.
  ASSERT_TRUE(RunUntilReady());
  DragHeroTo(0, 1);  // leaving the emptied floor makes it go
  ASSERT_TRUE(RunUntil([&] { return !cleared; }, 5));
  // Samples the fall a tenth of a second in, when the middle floor must be strictly between its
  // old place and its new one.
  Run(0.1);
  EXPECT_GT(middle->transform()->localPosition.y, slot0);  // falling, not teleported
  EXPECT_LT(middle->transform()->localPosition.y, slot1);
  Run(1);

  EXPECT_FLOAT_EQ(middle->transform()->localPosition.y, slot0);
  EXPECT_FLOAT_EQ(top->transform()->localPosition.y, slot1);
  EXPECT_EQ(top->transform()->GetSiblingIndex(), 1);  // the index the end-of-level zoom frames
  // The roof comes down by the height of one floor, the same distance as the floors beneath it.
  EXPECT_FLOAT_EQ(roof->localPosition.y, roofBefore - roofDrop);
  ASSERT_EQ(Player::Instance->currentFloor.get(), middle);  // the hero came down with its floor
  EXPECT_NEAR(Player::Instance->transform()->position().y, middle->playerTranform->position().y, 1.0f);
  // The top floor is still addressed by its original index 2, although its sibling index is now 1:
  // listBlock keeps its positions when a floor goes.
  DragHeroTo(0, 2);
  EXPECT_TRUE(RunUntil([&] { return MessageCount("OnGameWin") > 0; }, 10));
}

}  // namespace
}  // namespace game
