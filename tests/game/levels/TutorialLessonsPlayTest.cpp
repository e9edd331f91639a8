// Where the level lessons' hand starts and what they show, and that a lesson ends with the win.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/BlockObject.h"
#include "game/play/Player.h"
#include "game/play/TutorialManager.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {
namespace {

constexpr const char* kLessonLevels = R"([
  {"level":1,"typeLevel":1,"pointStart":10,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":5},{"typeObject":"tg_0","point":0}]},{"data":[{"typeObject":"ob_0","point":5}]}]}]},
  {"level":2,"typeLevel":1,"pointStart":10,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"e_0","point":6}]},{"data":[{"typeObject":"e_1","point":9},{"typeObject":"tg_0","point":0}]}]}]}])";

class TutorialLessonsPlayTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    UseLevels(kLessonLevels);
  }
  static TutorialManager* Tutorial() { return plat::GameObject::FindObjectOfType<TutorialManager>(); }
  static plat::Vector3 Hand() { return Tutorial()->handObject->transform()->position(); }
  static float Distance(plat::Vector3 a, plat::Vector3 b) { return (a - b).magnitude(); }
};

TEST_F(TutorialLessonsPlayTest, TheHandGlidesFromTheHeroToTheFloorToTake) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    StartLevel(level);
    Run(0.3);
    ASSERT_NE(Tutorial(), nullptr);
    const plat::Vector3 hero = Player::Instance->transform()->position();
    const plat::Vector3 floor = Floor(0, 0)->transform()->position();
    const float way = Distance(hero, floor);
    EXPECT_LT(Distance(Hand(), hero), way * 0.2f);
    Run(0.9);  // most of the 1.25 s glide
    EXPECT_LT(Distance(Hand(), floor), way * 0.4f);
  }
}

TEST_F(TutorialLessonsPlayTest, TheTapLessonHasItsCaption) {
  StartLevel(2);
  Run(0.3);
  plat::GameObject* caption = plat::GameObject::Find("TextTapFloor");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->activeInHierarchy());
  EXPECT_FALSE(Tutorial()->textHoldAndDrag->activeSelf());  // that one is the drag lesson's
}

TEST_F(TutorialLessonsPlayTest, AWinInTheMiddleOfTheLessonEndsItBeforeTheEndOfLevelZoom) {
  StartLevel(2);
  Run(0.3);
  TapFloor(0, 1);  // straight to the target's floor: won without the second tap
  // The second tap's step does not point at the floor the hero already stands on.
  ASSERT_TRUE(RunUntil([] { return Tutorial() == nullptr || Tutorial()->tutorialStateMachine->currentStateName() == "StepEnd"; }, 10));
  EXPECT_EQ(MessageTime("OnGameWin"), -1);
  if (Tutorial() != nullptr) {
    ASSERT_NE(Tutorial()->handObject, nullptr);
    EXPECT_FALSE(Tutorial()->handObject->activeSelf());
  }
  ASSERT_TRUE(RunUntil([] { return Player::Instance->state == PlayerState::WIN; }, 10));
  Run(1.0);  // the zoom starts 1.25 s after the win
  EXPECT_EQ(Tutorial(), nullptr);
}

}  // namespace
}  // namespace game
