/*
 * Exercises the small shared pieces of the UI one at a time, from sound channels, safe-area
 * margins and state changes to the coin counter and the settings panel. Tests that depend on
 * player data or audio call CreateCore first and then build the piece by hand. Components that
 * read their fields on activation are added to an inactive object, filled in and then switched on;
 * the other order would have them start with empty fields. Delays are checked by running to just
 * before and just after the moment of change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BackGroundManager.h"
#include "game/ui/CoinListener.h"
#include "game/ui/CommonState.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SceneController.h"
#include "game/ui/SettingCanvas.h"
#include "game/ui/SkinShopManager.h"
#include "game/ui/SoundSource.h"
#include "platform/ui/Dropdown.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Localization.h"

using game::Message;
using game::TeeMessageType;
using game::TypeAudio;

namespace uitest {
namespace {

class AudioTest : public UiFixture {};

TEST_F(AudioTest, SoundOffMutesTheAskedChannelAndPlaysNothing) {
  CreateCore(3);
  // The flag is consulted on every PlaySound call, and the same call sets the mute. Switching it
  // back on therefore needs no separate unmute: the next sound clears it.
  data->gameData.isSound = false;
  audio->PlaySound("sfx_win", TypeAudio::winLose, false);
  EXPECT_TRUE(audio->winLoseAudio->mute);
  EXPECT_EQ(audio->winLoseAudio->playCount(), 0);
  data->gameData.isSound = true;
  audio->PlaySound("sfx_win", TypeAudio::winLose, false);
  EXPECT_FALSE(audio->winLoseAudio->mute);
  EXPECT_EQ(audio->winLoseAudio->playCount(), 1);
}

TEST_F(AudioTest, TheSameClipOnAPlayingChannelNeitherRestartsNorChangesItsLoop) {
  CreateCore(3);
  audio->PlaySound("sfx_collect_coins", TypeAudio::system, true);
  // The clip is already playing, so the whole request is dropped, including its loop value: the
  // count stays at 1 and the loop stays on. A different clip, as below, restarts the channel and
  // brings its own loop value.
  audio->PlaySound("sfx_collect_coins", TypeAudio::system, false);
  EXPECT_EQ(audio->systemAudio->playCount(), 1);
  EXPECT_TRUE(audio->systemAudio->loop);
  audio->PlaySound("sfx_transition", TypeAudio::system, false);
  EXPECT_EQ(audio->systemAudio->playCount(), 2);
  EXPECT_FALSE(audio->systemAudio->loop);
}

TEST_F(AudioTest, InGameMusicRunsOnFromLevelToLevelAndTheMenuRestartsItsOwn) {
  CreateCore(3);
  RegisterCountingScenes();
  // The loaded scene matters: asking for the running clip again changes nothing in MainGame, but
  // starts it anew in MainMenu.
  loader->LoadScene("MainGame", true, true);
  Run(0.1);
  audio->PlayBackgroundMusic("BGM_ingame");
  EXPECT_EQ(audio->audioMusic->playCount(), 1);
  audio->PlayBackgroundMusic("BGM_ingame");  // the next level
  EXPECT_EQ(audio->audioMusic->playCount(), 1);
  EXPECT_TRUE(audio->audioMusic->loop);
  Run(1.5);
  loader->LoadScene("MainMenu", true, true);
  Run(0.1);
  audio->PlayBackgroundMusic("BGM_home");
  audio->PlayBackgroundMusic("BGM_home");
  // One start from the game scene plus two from the menu, where the repeated request counts as
  // well.
  EXPECT_EQ(audio->audioMusic->playCount(), 3);
  EXPECT_EQ(audio->audioMusic->clip, "BGM_home");
  // Music that is switched off keeps playing under the mute, whereas a sound effect that is
  // switched off is not started at all.
  data->gameData.isMusic = false;
  audio->PlayBackgroundMusic("BGM_home");
  EXPECT_TRUE(audio->audioMusic->mute);
  EXPECT_TRUE(audio->audioMusic->isPlaying());
}

TEST_F(AudioTest, ALaterAudioManagerStaysInertAndForwards) {
  CreateCore(3);
  // Instance keeps pointing at the first manager. A call on the second one ends up on the first
  // one's channels, so code that holds the wrong manager still gets its sound.
  auto* second = plat::GameObject::Create("Audio2")->AddComponent<game::AudioManager>();
  EXPECT_EQ(game::AudioManager::Instance, audio);
  second->PlaySound("sfx_win", TypeAudio::winLose, false);
  EXPECT_EQ(audio->winLoseAudio->clip, "sfx_win");
}

class SafeAreaTest : public UiFixture {};

TEST_F(SafeAreaTest, MarginsForScreenSizes) {
  struct Case {
    int w, h;
    plat::Rect device;  // width 0: the whole screen
    bool moveBottom;
    float topMargin, bottomMargin;  // pixels
  };
  // The e in the notes is the height beyond 16:9, and a quarter of it is cut at the top: for
  // 1080x2400, 2400 - 1920 = 480 and 480 / 4 = 120. A device area replaces this rule: it spans 60
  // to 2320 counted from the bottom, leaving 80 above and 60 below. The bottom margin applies only
  // with moveBottom.
  const Case cases[] = {
      {1080, 1920, {}, false, 0, 0},                 // 9:16 keeps everything
      {1080, 2400, {}, false, 120, 0},               // e = 480
      {1080, 2340, {}, false, 105, 0},               // e = 420
      {1080, 2340, {}, true, 105, 105},
      {720, 1600, {}, false, 80, 0},                 // e = 320
      {1080, 2400, {0, 60, 1080, 2260}, false, 80, 0},  // a notch: the device area as it is
      {1080, 2400, {0, 60, 1080, 2260}, true, 80, 60},
      {1440, 1920, {}, false, 0, 0},                 // wider than 9:16: nothing to cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    plat::Screen::SetResolution(c.w, c.h);
    game::SafeArea::SetDeviceSafeArea(c.device.width > 0 ? std::optional<plat::Rect>(c.device) : std::nullopt);
    plat::GameObject* g = plat::GameObject::Create("Safe");
    auto* rect = g->AddComponent<plat::RectTransform>();
    // The object is inactive while SafeArea is added, so that shouldMoveBottom is set before
    // activation computes the anchors.
    g->SetActive(false);
    auto* safe = g->AddComponent<game::SafeArea>();
    safe->shouldMoveBottom = c.moveBottom;
    g->SetActive(true);
    // Anchors are fractions of the screen height measured from the bottom, so they are scaled back
    // to pixels: an upper anchor of 0.95 on 2400 gives 120.
    EXPECT_NEAR((1 - rect->anchorMax.y) * float(c.h), c.topMargin, 0.01f);
    EXPECT_NEAR(rect->anchorMin.y * float(c.h), c.bottomMargin, 0.01f);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1);
    plat::Destroy(g);
    // A frame completes the destruction before the next case changes the resolution.
    Run(1.0 / 60);
  }
}

class StateTest : public UiFixture {};

TEST_F(StateTest, NextStateWithDelayWaitsWholeSeconds) {
  struct Case {
    float delay;
    double before, after;  // not advanced yet at `before`, advanced at `after`
  };
  // The fraction of the delay is cut off, not rounded: 0.5 becomes 0 and advances within the call,
  // 1.9 waits one second and 2.7 waits two. A negative before means there is no wait to check.
  for (const Case c : {Case{0.5f, -1, 0}, Case{1.9f, 0.95, 1.05}, Case{2.7f, 1.95, 2.05}}) {
    SCOPED_TRACE(c.delay);
    plat::GameObject* m = plat::GameObject::Create("Machine");
    // The machine stays inactive until both children exist, so that it starts with A and has B to
    // go on to.
    m->SetActive(false);
    for (const char* name : {"A", "B"}) plat::GameObject::Create(name, m->transform())->AddComponent<game::CommonState>();
    auto* machine = m->AddComponent<plat::StateMachine>();
    m->SetActive(true);
    Run(1.0 / 60);
    ASSERT_EQ(machine->currentStateName(), "A");
    static_cast<game::CommonState*>(machine->currentState())->NextStateWithDelay(c.delay);
    if (c.before >= 0) {
      Run(c.before);
      EXPECT_EQ(machine->currentStateName(), "A");
      Run(c.after - c.before);
    }
    EXPECT_EQ(machine->currentStateName(), "B");
    plat::Destroy(m);
    Run(1.0 / 60);
  }
}

TEST_F(StateTest, EnterAndExitListsFollowActivation) {
  plat::GameObject* m = plat::GameObject::Create("Machine");
  m->SetActive(false);
  auto* a = plat::GameObject::Create("A", m->transform())->AddComponent<game::CommonState>();
  plat::GameObject::Create("B", m->transform())->AddComponent<game::CommonState>();
  auto* machine = m->AddComponent<plat::StateMachine>();
  std::vector<std::string> seen;
  a->onEnterState.push_back([&] { seen.push_back("enter"); });
  a->onExitState.push_back([&] { seen.push_back("exit"); });
  m->SetActive(true);
  Run(1.0 / 60);
  machine->ChangeState("B");
  machine->ChangeState("A");
  // No frame runs between the two changes, so the callbacks are called inside ChangeState. The
  // first enter comes from the activation of the machine.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit", "enter"}));
  // The callbacks hold a reference to the local vector, while the objects live on after the test
  // body. Emptying the lists keeps a later exit from writing to a vector that is gone.
  a->onEnterState.clear();
  a->onExitState.clear();
}

class PiecesTest : public UiFixture {};

TEST_F(PiecesTest, CoinCounterCountsToTheBalanceAfterItsStartDelay) {
  CreateCore(10, 100);
  plat::GameObject* g = plat::GameObject::Create("Counter");
  auto* text = plat::GameObject::Create("Text", g->transform())->AddComponent<plat::Text>();
  auto* plus = plat::GameObject::Create("Plus", g->transform());
  g->SetActive(false);
  auto* counter = g->AddComponent<game::CoinListener>();
  counter->coinText = text;
  counter->plusIcon = plus;
  g->SetActive(true);
  EXPECT_EQ(text->text, "100");
  EXPECT_TRUE(plus->activeSelf());  // from level 10 on
  // Changing the balance does not touch the text; the counter moves on a coin message, and the
  // first one comes too early to be heard.
  data->SetCoin(200);
  game::MessageManager::Instance->SendMessage(Message(TeeMessageType::OnCoinChange, {std::string("earn")}));
  Run(1.5);
  EXPECT_EQ(text->text, "100");  // not yet subscribed during the first 0.25 s
  Run(0.3);
  game::MessageManager::Instance->SendMessage(Message(TeeMessageType::OnCoinChange, {std::string("earn")}));
  // The sound starts, looping, as soon as the message is handled, well before the number begins to
  // move.
  EXPECT_EQ(audio->systemAudio->clip, "sfx_collect_coins");
  EXPECT_TRUE(audio->systemAudio->loop);
  // After 0.75 s the delay of 0.8 s still holds the old number; 0.6 s later, at 1.35 s, the count
  // has reached 200.
  Run(0.75);
  EXPECT_EQ(text->text, "100");  // still in its 0.8 s delay
  Run(0.6);
  EXPECT_EQ(text->text, "200");
}

TEST_F(PiecesTest, PlusIconHiddenBelowLevelTen) {
  // Level 9 is the last level without the icon; the test above covers 10, the first level with it.
  CreateCore(9, 0);
  plat::GameObject* g = plat::GameObject::Create("Counter");
  auto* plus = plat::GameObject::Create("Plus", g->transform());
  g->SetActive(false);
  g->AddComponent<game::CoinListener>()->plusIcon = plus;
  g->SetActive(true);
  EXPECT_FALSE(plus->activeSelf());
}

TEST_F(PiecesTest, BackgroundsRotateByLevel) {
  CreateCore(3);
  // The picture is the level modulo the length of the list: with three entries, 1 gives b, 3 wraps
  // round to a, 4 gives b again and 5 gives c.
  for (const auto& [level, sprite] : {std::pair{1, "b"}, std::pair{3, "a"}, std::pair{4, "b"}, std::pair{5, "c"}}) {
    data->currentLevel = level;
    plat::GameObject* g = plat::GameObject::Create("Bg");
    g->SetActive(false);
    auto* bg = g->AddComponent<game::BackGroundManager>();
    bg->listBackgrounds = {"a", "b", "c"};
    bg->imageBackground = g->AddComponent<plat::Image>();
    g->SetActive(true);
    EXPECT_EQ(bg->imageBackground->sprite, sprite) << level;
  }
}

TEST_F(PiecesTest, SkinGridScrollTargets) {
  struct Case {
    int index, columns, tiles;
    float target;
  };
  // The target is 1 at the top and 0 at the bottom, by row: tile 7 in three columns is in row 2
  // counted from 0, and 12 tiles make 4 rows, so 1 - 2/3. Tile 13 of 14 is in the last of 5 rows,
  // giving 0. With one row or none the divisor would be zero, and the answer is 1.
  for (const Case c : {Case{7, 3, 12, 1 - 2.0f / 3}, Case{0, 3, 12, 1}, Case{11, 3, 12, 0}, Case{13, 3, 14, 0},
                       Case{2, 3, 3, 1}, Case{1, 3, 2, 1}, Case{0, 3, 0, 1}}) {
    const float t = game::SkinShopManager::ScrollTarget(c.index, c.columns, c.tiles);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_FLOAT_EQ(t, c.target) << c.index << "/" << c.tiles;
  }
}

class SettingsTest : public UiFixture {
 protected:
  // Builds a settings panel with its parts in place and activates it last, so that it opens with
  // the dropdown, texts and faces already assigned. Tests must set the stored language before
  // calling this.
  game::SettingCanvas* Open() {
    plat::GameObject* g = plat::GameObject::Create("Setting");
    g->SetActive(false);
    auto* canvas = g->AddComponent<game::SettingCanvas>();
    canvas->infoDevicePopup = plat::GameObject::Create("Info", g->transform());
    canvas->infoDevicePopup->SetActive(false);
    canvas->dropdown = g->AddComponent<plat::Dropdown>();
    // The order is what the tests rely on: index 0 is Vietnamese, index 1 is English.
    canvas->dropdown->options = {"vi", "en"};
    canvas->versionText = g->AddComponent<plat::Text>();
    for (plat::GameObject** face : {&canvas->gSoundOn, &canvas->gSoundOff, &canvas->gMusicOn, &canvas->gMusicOff})
      *face = plat::GameObject::Create("Face", g->transform());
    g->SetActive(true);
    return canvas;
  }
};

TEST_F(SettingsTest, SixTapsOnTheVersionShowTheDevicePanel) {
  CreateCore(3);
  game::SettingCanvas* canvas = Open();
  // Five taps leave the panel closed; the sixth opens it.
  for (int i = 0; i < 5; ++i) canvas->OnClickVersion();
  EXPECT_FALSE(canvas->infoDevicePopup->activeSelf());
  canvas->OnClickVersion();
  EXPECT_TRUE(canvas->infoDevicePopup->activeSelf());
}

TEST_F(SettingsTest, LanguageDropdownFallsBackToEnglish) {
  CreateCore(3);
  // A language without an option. The dropdown falls back to index 1, but the stored name stays as
  // it was until the player picks something.
  data->gameData.currentLanguage = "French";
  game::SettingCanvas* canvas = Open();
  EXPECT_EQ(canvas->dropdown->value(), 1);
  EXPECT_TRUE(Logged("Mặc định tiếng Anh"));
  EXPECT_EQ(data->gameData.currentLanguage, "French");
  canvas->ChooseLanguage(0);
  EXPECT_EQ(data->gameData.currentLanguage, "Vietnamese");
  EXPECT_TRUE(Logged("Đổi tiếng việt"));
  // The expected label is looked up after the change, so the version text must have been rewritten
  // in the new language.
  EXPECT_EQ(canvas->versionText->text.rfind(plat::Localization::Get("txt_version"), 0), 0u);
  // There are two options, so index 7 is out of range and leaves the language alone.
  canvas->ChooseLanguage(7);
  EXPECT_EQ(data->gameData.currentLanguage, "Vietnamese");
}

TEST_F(SettingsTest, SoundToggleInTheSettingsSavesAtOnce) {
  CreateCore(3);
  game::SettingCanvas* canvas = Open();
  canvas->ChangeSound();
  EXPECT_TRUE(canvas->gSoundOff->activeSelf());
  EXPECT_FALSE(canvas->gSoundOn->activeSelf());
  EXPECT_TRUE(audio->systemAudio->mute);
  // The file is read with no frame in between, so the save has to happen inside ChangeSound
  // itself.
  const std::string file = plat::DataFolder::ReadAllText(plat::DataFolder::PersistentDataPath() + "data.dat");
  EXPECT_NE(file.find("\"isSound\":false"), std::string::npos);
}

}  // namespace
}  // namespace uitest
