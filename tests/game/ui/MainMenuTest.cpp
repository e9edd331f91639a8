/*
 * Plays the built main menu scene on simulated frames: its start, the skin lesson, the start
 * button, level entry and the popup panels. The tests begin with Enter, which boots the core
 * objects, plants a classification record, loads the menu and keeps its controller in menu. They
 * then press buttons or call the click handlers and read the results from the player data, the
 * audio sources and the ad recorder of the fixture. Time moves forward inside Run, so the seconds
 * passed there decide which delayed steps have happened by the next check.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/MessageManager.h"
#include "game/play/TutorialManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "game/ui/SoundSource.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/system/Prefs.h"
#include "platform/ui/Button.h"

using game::TeeMessageType;

namespace uitest {
namespace {

class MainMenuTest : public UiFixture {
 protected:
  void Enter(int maxLevel, bool lessonWanted) {
    CreateCore(maxLevel);
    // After the controller's own start-up read of the record.
    auto* classify = plat::GameObject::Create("Classify")->AddComponent<game::PlayerClassifyController>();
    Run(1.1);
    // Replaces the whole record, so what the controller read at its start no longer counts; the
    // menu must load after this line to see these values.
    classify->playerClassifyData = std::make_shared<game::PlayerClassifyData>();
    classify->playerClassifyData->shouldShowTutorialSkin = lessonWanted;
    classify->playerClassifyData->levelUnlockTutSkin = 10;
    // Lower than the maxLevel values passed in this file, so the first test can see the menu raise
    // 3 to 7.
    data->currentLevel = 3;
    RegisterCountingScenes(nullptr, [] { game::Scenes::BuildMainMenu(); });
    loader->LoadScene("MainMenu", true, true);
    Run(0.1);
    menu = plat::GameObject::FindObjectOfType<game::MainMenuController>();
    ASSERT_NE(menu, nullptr);
  }
  game::MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, OffersTheHighestLevelAndRevealsAfterTheLoad) {
  Enter(7, false);
  EXPECT_EQ(data->currentLevel, 7);
  EXPECT_EQ(audio->audioMusic->clip, "BGM_home");
  EXPECT_EQ(ads.Calls("CollapsibleLoadAd"), std::vector<std::string>{"CollapsibleLoadAd(1)"});
  EXPECT_TRUE(ads.FirstInGamePlay());
  // The ribbon shows the level to play from the first frame on, through the reveal, without a blink.
  for (double step : {0.0, 1.3, 0.6}) {
    // The steps add up: with the 0.1 s already run in Enter, the checks fall at about 0.1, 1.4 and
    // 2.0 s after the load request.
    Run(step);
    EXPECT_TRUE(menu->levelDisplay->activeInHierarchy()) << "after " << step;
    EXPECT_EQ(menu->levelText->text, "7") << "after " << step;
  }
  EXPECT_TRUE(Logged("Chạy anim xong"));
  EXPECT_EQ(plat::GameObject::Find("TutorialSkin"), nullptr);
}

TEST_F(MainMenuTest, SkinLessonOpensOnlyAtLevelTen) {
  struct Case {
    int level;
    bool wanted, done, opens;
  };
  for (const Case c : {Case{10, true, false, true}, Case{9, true, false, false}, Case{11, true, false, false},
                       Case{10, false, false, false}, Case{10, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.wanted ? " wanted" : "") + (c.done ? " done" : ""));
    // gtest calls SetUp and TearDown once per test, so each case resets the engine by hand.
    // Tearing down first keeps the calls paired, from gtest's own SetUp before the loop to its
    // TearDown after it.
    TearDown();
    SetUp();
    if (c.done) plat::Prefs::SetInt("done_tutorial_skin", 1);
    Enter(c.level, c.wanted);
    if (c.done) plat::Prefs::SetInt("done_tutorial_skin", 1);  // the data controller's first run wiped it
    Run(2.0);
    EXPECT_EQ(plat::GameObject::Find("TutorialSkin") != nullptr, c.opens);
    // The button is hidden in one case here: lesson wanted at level 9. At level 9 without the
    // lesson it would show, and from level 10 on it shows either way.
    EXPECT_EQ(menu->skinBtn->activeSelf(), !c.wanted || c.level >= 10);
  }
}

// Presses the tap spot of the lesson's current step, as the player's finger would.
void TapLessonSpot() {
  auto* lesson = plat::GameObject::FindObjectOfType<game::TutorialManager>();
  ASSERT_NE(lesson, nullptr);
  // Looked up again from the active state at each call, so the same helper presses the menu's skin
  // button in the first step and the free button in the next.
  auto* spot = lesson->tutorialStateMachine->currentStateObject()->GetComponentInChildren<plat::Button>();
  ASSERT_NE(spot, nullptr);
  spot->onClick.Invoke();
}

float CanvasY(const char* name) {
  // A missing object gives a height far off any screen, so a comparison fails with a readable
  // number instead of a null access.
  plat::GameObject* g = plat::GameObject::Find(name);
  return g ? plat::RectTransform::CanvasPosition(g->transform()).y : -1e9f;
}

// Follows the lesson from start to end: the first tap opens the skin panel, the second takes skin
// 3 and wears it at once, then the lesson presses the last button by itself and goes away.
TEST_F(MainMenuTest, SkinLessonTakesAndWearsTheFreeSkin) {
  Enter(10, true);
  Run(2.0);
  auto* lesson = plat::GameObject::FindObjectOfType<game::TutorialManager>();
  ASSERT_NE(lesson, nullptr);
  Run(0.4);
  // The hand rests on the menu's skin button and hangs above it, clear of the bottom banner.
  plat::Transform* hand = lesson->handObject->transform();
  const plat::Vector3 skinButton = plat::RectTransform::CanvasPosition(menu->skinBtn->transform());
  const plat::Vector3 tip = plat::RectTransform::CanvasPosition(hand);
  EXPECT_NEAR(tip.x, skinButton.x, 1);
  EXPECT_NEAR(tip.y, skinButton.y, 1);
  EXPECT_GT(plat::RectTransform::CanvasPosition(hand->GetChild(0)).y, skinButton.y + 40);
  // and the lesson's caption above the hand
  EXPECT_GT(plat::RectTransform::CanvasPosition(lesson->descriptionText->transform()).y, skinButton.y + 150);

  TapLessonSpot();
  EXPECT_EQ(lesson->tutorialStateMachine->currentStateName(), "StepFree");
  EXPECT_NE(plat::GameObject::Find("SkinPopUp"), nullptr);
  Run(0.4);
  EXPECT_NEAR(plat::RectTransform::CanvasPosition(hand).y, CanvasY("BtnFree"), 1);
  TapLessonSpot();
  EXPECT_TRUE(data->HasSkin(3));  // the first free skin of the table
  EXPECT_EQ(data->gameData.currentSkin, 3);
  EXPECT_EQ(lesson->tutorialStateMachine->currentStateName(), "StepUse");
  // The skin is already worn, but the lesson counts as done only after the StepUse press, so the
  // flag must still be absent here.
  EXPECT_FALSE(plat::Prefs::HasKey("done_tutorial_skin"));
  Run(1.3);  // the lesson presses "BtnUse" itself
  EXPECT_EQ(plat::Prefs::GetInt("done_tutorial_skin"), 1);
  EXPECT_EQ(data->gameData.currentSkin, 3);
  Run(1.1);
  EXPECT_EQ(plat::GameObject::Find("TutorialSkin"), nullptr);
}

TEST_F(MainMenuTest, StartRunsTheHeroOffAndLoadsTheLevel) {
  Enter(4, false);
  Run(1.5);
  // Copied before the start, since the run moves the hero and the later load takes the menu away.
  const float x = menu->saPlayer->transform()->position().x;
  menu->OnClickStart();
  EXPECT_EQ(audio->systemAudio->clip, "sfx_transition");
  // The load comes between 0.7 and 0.8 s after the press. The hero is checked before that, as menu
  // must not be used once the scene is replaced.
  Run(0.7);
  EXPECT_EQ(sceneBuilds["MainGame"], 0);
  EXPECT_GT(menu->saPlayer->transform()->position().x, x);
  EXPECT_EQ(menu->saPlayer->AnimationName(), "run");
  Run(0.1);  // the load replaces the menu
  EXPECT_EQ(sceneBuilds["MainGame"], 1);
}

TEST_F(MainMenuTest, ChooseLevelTakesOnlyDecimalNumbers) {
  Enter(4, false);
  menu->ChooseLevel("12");
  EXPECT_EQ(data->currentLevel, 12);
  // "7x" and "1.5" begin with valid digits: a parser that stopped at the first odd character would
  // set level 7 or 1, so an unchanged 12 shows that the whole text has to be a number.
  for (const char* bad : {"", "abc", "7x", "1.5"}) {
    menu->ChooseLevel(bad);
    EXPECT_EQ(data->currentLevel, 12) << bad;
  }
}

TEST_F(MainMenuTest, PanelsOpenUnderThePopupParent) {
  Enter(4, false);
  menu->OnClickSettingBtn();
  menu->OnClickShopBtn();
  menu->OnClickSkinBtn();
  menu->OnClickSkinBtn();
  // One settings panel, one shop panel and two skin panels: a second press adds another copy
  // rather than reusing the open one.
  EXPECT_EQ(menu->popUpInit->childCount(), 4);
}

}  // namespace
}  // namespace uitest
