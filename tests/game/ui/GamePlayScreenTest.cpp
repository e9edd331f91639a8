/*
 * Drives the gameplay screen against a recording fake of the ad service and checks what its
 * messages and buttons do to the player's data, the panels on show and the scene that comes next.
 * A test loads the scene through Enter or EnterLevel, sends a result or calls a click handler,
 * moves time on with Run, and then reads data, bus, ads.calls and the scene build counts. Delays
 * are pinned from both sides: nothing may have happened after one Run, and it must have happened
 * after the next. Ads wait until the test closes them or earns their reward, so the state while an
 * ad is up can be checked too. Tests that walk a table rebuild the whole fixture between cases,
 * since scenes, counters and saved data would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "game/ads/NativeAdsController.h"
#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/LevelController.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/GamePlayUIController.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "game/ui/SoundSource.h"
#include "platform/render/Image.h"
#include "platform/anim/Spline.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "game/ui/WinState.h"
#include "platform/adviews/NativeAdPanel.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Localization.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"

using game::Message;
using game::TeeMessageType;

namespace uitest {
namespace {

class GamePlayScreenTest : public UiFixture {
 protected:
  // A gameplay scene holding only the screen, loaded as the game does.
  void Enter(int level, int maxLevel = 5, int coin = 50) {
    // data is written straight after CreateCore and before the load, because the screen announces
    // the current level as it starts.
    CreateCore(maxLevel, coin);
    data->currentLevel = level;
    // This builder makes the screen alone, without a level controller, so tests that need a win or
    // a loss must send that message themselves. The builds are counted, and the load below makes
    // Builds("MainGame") 1; a restart shows as 2.
    RegisterCountingScenes([] { game::Scenes::BuildGamePlayScreen(); });
    // Listening starts before the load, otherwise the OnGameStart sent while the screen starts
    // would be missed.
    Listen({TeeMessageType::OnGameStart, TeeMessageType::OnCoinChange, TeeMessageType::OnQuitLevel,
            TeeMessageType::OnNotification});
    loader->LoadScene("MainGame", true, true);
    // Gives the load and the screen's start time to finish before the lookup.
    Run(0.1);
    screen = plat::GameObject::FindObjectOfType<game::GamePlayUIController>();
    ASSERT_NE(screen, nullptr);
  }
  // Reads the state by name, so tests compare with "PlayState", "WinState" or "LoseState".
  std::string State() const { return screen->uIStateMachine->currentStateName(); }
  void Send(TeeMessageType t) { game::MessageManager::Instance->SendMessage(Message(t)); }
  // Indexing adds a missing name with count zero, so a scene that was never built reads as 0. This
  // is also why the method isn't const.
  int Builds(const char* scene) { return sceneBuilds[scene]; }
  // The ad calls without the banner's, which run on their own clock.
  std::vector<std::string> AdCalls() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so it is a prefix test:
    // "CollapsibleLoadAd(0)" is dropped and "ShowInterstitial(win_to_next)" is kept.
    for (const auto& c : ads.calls)
      if (c.rfind("Collapsible", 0) != 0) out.push_back(c);
    return out;
  }

  // Set by Enter and EnterLevel. It belongs to the scene loaded there, so tests stop using it once
  // they let the next scene load.
  game::GamePlayUIController* screen = nullptr;
};

TEST_F(GamePlayScreenTest, StartAnnouncesTheLevelAndShowsItsMission) {
  // Must be set before Enter: the screen tracks and logs the skip offer while it starts, and it
  // does so for a ready ad.
  ads.ready = {"skip_lv"};
  Enter(5);
  EXPECT_EQ(bus.Count(TeeMessageType::OnGameStart), 1);
  EXPECT_EQ(State(), "PlayState");
  const int type = data->GetDataByLevel(5)->typeLevel;
  // The expected text and picture are built from the level's own type, so the test still holds
  // when the level data changes.
  EXPECT_EQ(screen->missionText->text, "Level 5: " + plat::Localization::Get("txt_level_type_" + std::to_string(type)));
  EXPECT_EQ(screen->missionImage->sprite, "mission_" + std::to_string(type));
  EXPECT_EQ(ads.Calls("TrackAdsReward"), std::vector<std::string>{"TrackAdsReward(skip_lv,1,0)"});
  EXPECT_EQ(ads.Calls("AdsLog"), std::vector<std::string>{"AdsLog(5,2,skip_lv,0,1)"});
  EXPECT_EQ(audio->audioMusic->clip, "BGM_ingame");
  // The banner starts later than the rest: no request 0.1 s after the load, exactly one by 1.1 s.
  EXPECT_TRUE(ads.Calls("CollapsibleLoadAd").empty());
  Run(1.0);
  EXPECT_EQ(ads.Calls("CollapsibleLoadAd"), std::vector<std::string>{"CollapsibleLoadAd(0)"});
}

TEST_F(GamePlayScreenTest, WinAddsCoinsAndUnlocksTheNextLevelBeforeTheCounterShows) {
  ads.ready = {"x5_reward_win"};
  Enter(5, 5, 50);
  Send(TeeMessageType::OnGameWin);
  // The message moves the state machine at once; no Run is needed before this check.
  EXPECT_EQ(State(), "WinState");
  // Short enough that the counter is still hidden. The data must already hold the win by now: 50 +
  // 100 = 150 coins, and level 6 unlocked.
  Run(0.05);
  EXPECT_EQ(data->Coin(), 150);
  EXPECT_EQ(data->MaxLevelUnlock(), 6);
  const Message* coin = bus.Last(TeeMessageType::OnCoinChange);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->DataJson(), R"(["earn","Gameplay","win_lv",100])");
  auto* win = plat::GameObject::FindObjectOfType<game::WinState>();
  ASSERT_NE(win, nullptr);
  EXPECT_FALSE(win->coinArea->activeSelf());
  Run(0.2);
  EXPECT_TRUE(win->coinArea->activeSelf());
  // The counter opens on the figure from before the win, although data has held 150 for a while;
  // it reaches 150 after the next run.
  EXPECT_EQ(win->coinText->text, "50");
  // What the win pays shows beside the old figure, and the counter then takes it in.
  EXPECT_TRUE(win->earnText->gameObject()->activeInHierarchy());
  EXPECT_EQ(win->earnText->text, "+100");
  Run(1.3);
  EXPECT_EQ(win->coinText->text, "150");
  const plat::Transform* x5 = win->defaultState->transform()->Find("BtnX5");
  ASSERT_NE(x5, nullptr);
  // The offer quotes the whole pay, 5 x 100 = 500, of which the win has already paid 100.
  EXPECT_EQ(x5->Find("Text")->gameObject()->GetComponent<plat::Text>()->text, "x5: 500 coins");
  EXPECT_EQ(win->levelText->text, "Level 5");
  EXPECT_EQ(audio->winLoseAudio->clip, "sfx_win");
  EXPECT_EQ(ads.Calls("HideBannerAds").size(), 1u);
  // The 6 is the level just unlocked, not level 5 that was played. There is one entry because the
  // skip ad wasn't ready at the start and so logged nothing.
  EXPECT_EQ(ads.Calls("AdsLog"), std::vector<std::string>{"AdsLog(6,2,x5_reward_win,0,1)"});
}

TEST_F(GamePlayScreenTest, WinOnALowerLevelSetsTheUnlockedLevelToItsSuccessor) {
  Enter(2, 7, 0);
  Send(TeeMessageType::OnGameWin);
  Run(0.2);
  EXPECT_EQ(data->MaxLevelUnlock(), 3);
}

TEST_F(GamePlayScreenTest, X5ClaimPaysFourHundredMoreAndGoesOnAfterTheCoinsFly) {
  ads.ready = {"x5_reward_win"};
  Enter(5, 5, 50);
  Send(TeeMessageType::OnGameWin);
  Run(0.2);
  // Drops the calls made by the start and the win, so the exact lists below hold the claim's calls
  // alone.
  ads.calls.clear();
  screen->OnClickX5CoinNextLevelByAds();
  EXPECT_EQ(ads.Calls("ShowVideoReward"), std::vector<std::string>{"ShowVideoReward(x5_reward_win)"});
  EXPECT_EQ(data->Coin(), 150);  // nothing before the reward is earned
  ads.EarnReward();
  // The win's 100 is already in the 150, so the claim adds the remaining four fifths: 150 + 400 =
  // 550.
  EXPECT_EQ(data->Coin(), 550);
  EXPECT_EQ(bus.Last(TeeMessageType::OnCoinChange)->DataJson(), R"(["earn","IAA","ads_win_lv",400])");
  EXPECT_EQ(ads.Calls("TrackAdsReward"), std::vector<std::string>{"TrackAdsReward(x5_reward_win,0,1)"});
  EXPECT_EQ(ads.Calls("AdsLog"), std::vector<std::string>{"AdsLog(6,2,x5_reward_win,0,3)"});
  EXPECT_EQ(data->currentLevel, 6);
  EXPECT_TRUE(screen->coinFx->activeSelf());
  auto* win = plat::GameObject::FindObjectOfType<game::WinState>();
  EXPECT_EQ(win->earnText->text, "+500");  // the level's whole pay
  Run(1.6);
  EXPECT_EQ(win->coinText->text, "550");  // counted up while waiting
  // The final figure stays on the panel for a while before the screen leaves.
  Run(0.6);
  EXPECT_EQ(Builds("MainGame"), 1);
  // The steps bracket the delay: the old scene is still there 2.2 s after the reward and the new
  // one is built by 2.5 s. A longer count-up or pause means moving both.
  Run(0.3);
  EXPECT_EQ(Builds("MainGame"), 2);
}

// Where an element is drawn: its rectangle's centre in reference screen pixels.
plat::Vector2 DrawnCentre(const plat::Transform* t) {
  // x and y are the rectangle's corner, so half the size is added: x 100 with width 40 gives 120.
  // Centres let elements of different sizes be compared.
  plat::Rect r = t->gameObject()->GetComponent<plat::RectTransform>()->GetScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST_F(GamePlayScreenTest, X5CoinsFlyFromThePanelToTheCoinCounterAsDrawn) {
  ads.ready = {"x5_reward_win"};
  Enter(5, 5, 50);
  Send(TeeMessageType::OnGameWin);
  Run(0.2);
  auto* win = plat::GameObject::FindObjectOfType<game::WinState>();
  screen->OnClickX5CoinNextLevelByAds();
  ads.EarnReward();
  std::vector<plat::GameObject*> coins;
  // A coin is found as the first child of its flight path; paths without a child carry nothing and
  // are left out.
  for (plat::Spline* path : plat::GameObject::FindObjectsOfType<plat::Spline>())
    if (path->transform()->childCount() > 0) coins.push_back(path->transform()->GetChild(0)->gameObject());
  ASSERT_FALSE(coins.empty());
  const plat::Vector2 start = DrawnCentre(win->coinStart), end = DrawnCentre(win->coinEnd);
  // With the ends over 100 pixels apart, a coin that never moved could not pass both the 2 pixel
  // check at the start and the 40 pixel check at the end.
  ASSERT_GT((end - start).magnitude(), 100.0f);
  // Held as a Ref because the coin may be gone after the run, and the test asks whether it still
  // exists before using it.
  plat::Ref<plat::GameObject> first(coins.front());
  EXPECT_NEAR((DrawnCentre(first->transform()) - start).magnitude(), 0.0f, 2.0f);
  // Stops just short of the landing, while the coin still exists. It has a little way to go, hence
  // the wider tolerance of 40 pixels.
  Run(0.95);  // the first coin lands after 1 s
  ASSERT_TRUE(first);
  EXPECT_LT((DrawnCentre(first->transform()) - end).magnitude(), 40.0f);
}

TEST_F(GamePlayScreenTest, RewardedWaysWithoutAReadyAdOnlyNotify) {
  Enter(5, 5, 50);
  screen->OnClickSkipLevelByAds();
  screen->OnClickX5CoinNextLevelByAds();
  EXPECT_EQ(bus.Count(TeeMessageType::OnNotification), 2);
  EXPECT_EQ(bus.Last(TeeMessageType::OnNotification)->Text(0), plat::Localization::Get("notifi_no_ads_reward"));
  // Leaves time for a wrongly started scene change to show; the single build is the one from
  // Enter.
  Run(1.0);
  EXPECT_EQ(data->currentLevel, 5);
  EXPECT_EQ(data->Coin(), 50);
  EXPECT_EQ(Builds("MainGame"), 1);
}

TEST_F(GamePlayScreenTest, SkipByAdAdvancesWithoutCoins) {
  ads.ready = {"skip_lv"};
  Enter(5, 5, 50);
  ads.calls.clear();
  screen->OnClickSkipLevelByAds();
  ads.EarnReward();
  EXPECT_EQ(data->currentLevel, 6);
  EXPECT_EQ(data->MaxLevelUnlock(), 6);
  EXPECT_EQ(data->Coin(), 50);
  // The whole list is compared, so the order counts as well: show, track, log. The log already
  // says 6, so the level had advanced by then.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowVideoReward(skip_lv)", "TrackAdsReward(skip_lv,0,1)",
                                                 "AdsLog(6,2,skip_lv,0,3)"}));
  // No coins fly here, so the next scene comes within 0.3 s instead of the x5 claim's 2 s and
  // more.
  Run(0.3);
  EXPECT_EQ(Builds("MainGame"), 2);
}

TEST_F(GamePlayScreenTest, OnNextLevelRaisesTheUnlockedLevelOnlyFromTheHighest) {
  struct Case {
    int level, maxLevel, currentAfter, maxAfter;
  };
  // From level 5 with 5 unlocked, both numbers rise to 6. From level 3 with 5 unlocked, the player
  // moves to 4 and the unlocked level stays at 5.
  for (const Case c : {Case{5, 5, 6, 6}, Case{3, 5, 4, 5}}) {
    SCOPED_TRACE(c.level);
    // The framework runs SetUp and TearDown once around the whole test body. Calling them as a
    // pair here gives each case a fresh world and still leaves one SetUp for the framework's final
    // TearDown.
    TearDown();
    SetUp();
    Enter(c.level, c.maxLevel);
    screen->OnNextLevel(0);
    EXPECT_EQ(data->currentLevel, c.currentAfter);
    EXPECT_EQ(data->MaxLevelUnlock(), c.maxAfter);
    // Going on to the next level does not count as quitting.
    EXPECT_EQ(bus.Count(TeeMessageType::OnQuitLevel), 0);
    Run(0.2);
    EXPECT_EQ(Builds("MainGame"), 1);
    Run(0.1);
    EXPECT_EQ(Builds("MainGame"), 2);
  }
}

// Every way out, with and without a ready interstitial.
struct LeaveCase {
  const char* name;
  // A plain function pointer is enough because the lambdas capture nothing; the screen is passed
  // in since it is new for each run.
  void (*op)(game::GamePlayUIController*);
  const char* placement;  // "" = never an ad
  // Whether OnQuitLevel must be sent, once.
  bool quit;
  // Whether the scene must still be missing 0.2 s after the way out is taken.
  bool waits;
  // The scene whose build count must rise by one.
  const char* scene;
};

// The two menu rows with a placement differ only in the flag passed, which decides whether a quit
// is reported. Replay after a loss is the one row with neither a quit nor the 0.2 s wait.
const LeaveCase kLeaves[] = {
    {"GotoMenuTracked", [](game::GamePlayUIController* s) { s->OnClickGotoMenu(true); }, "gameplay_to_home", true, true,
     "MainMenu"},
    {"GotoMenuUntracked", [](game::GamePlayUIController* s) { s->OnClickGotoMenu(false); }, "gameplay_to_home", false,
     true, "MainMenu"},
    {"GotoMenuNoAds", [](game::GamePlayUIController* s) { s->OnClickGotoMenuNoAds(); }, "", true, true, "MainMenu"},
    {"ReplayByAds", [](game::GamePlayUIController* s) { s->OnClickReplayByAds(); }, "gameplay_to_replay", true, true,
     "MainGame"},
    {"ReplayWhenPlay", [](game::GamePlayUIController* s) { s->OnClickReplayWhenPlay(); }, "gameplay_to_replay", true,
     true, "MainGame"},
    {"ReplayWhenLose", [](game::GamePlayUIController* s) { s->OnClickReplayWhenLose(); }, "lose_to_replay", false,
     false, "MainGame"},
};

TEST_F(GamePlayScreenTest, LeavingFollowsThePlacementPattern) {
  for (const LeaveCase& c : kLeaves) {
    for (bool adReady : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (adReady ? " with ad" : " without ad"));
      TearDown();
      SetUp();
      // "GotoMenuNoAds" must not show an ad even when every placement has one.
      ads.ready = {"gameplay_to_home", "gameplay_to_replay", "lose_to_replay"};
      if (!adReady) ads.ready.clear();
      Enter(5);
      // Counts are compared with this start value because Enter has already built MainGame once
      // but not MainMenu.
      const int before = Builds(c.scene);
      ads.calls.clear();
      c.op(screen);
      const bool shown = adReady && std::string(c.placement) != "";
      if (shown) {
        // The banner has to be left out: its load can fall within the 1 s wait below and would
        // break the exact match.
        EXPECT_EQ(AdCalls(), std::vector<std::string>{"ShowInterstitial(" + std::string(c.placement) + ")"});
        Run(1.0);
        EXPECT_EQ(Builds(c.scene), before);  // nothing until the ad closes
        EXPECT_EQ(bus.Count(TeeMessageType::OnQuitLevel), 0);
        ads.CloseInterstitial();
        // The log says 5 here, since leaving does not raise the unlocked level.
        EXPECT_EQ(AdCalls(), (std::vector<std::string>{"ShowInterstitial(" + std::string(c.placement) + ")",
                                                       "TrackAdsInterstitial(" + std::string(c.placement) + ")",
                                                       "AdsLog(5,1," + std::string(c.placement) + ",0,3)"}));
      } else {
        EXPECT_TRUE(AdCalls().empty());
      }
      // Checked before time moves on: the quit goes out with the press, or with the closing of the
      // ad, and not with the scene change.
      EXPECT_EQ(bus.Count(TeeMessageType::OnQuitLevel), c.quit ? 1 : 0);
      if (c.waits) {
        Run(0.2);
        EXPECT_EQ(Builds(c.scene), before);
      }
      // A row that doesn't wait gets just this 0.1 s, so its scene must come that soon; the others
      // have had 0.3 s in total.
      Run(0.1);
      EXPECT_EQ(Builds(c.scene), before + 1);
      const bool menu = std::string(c.scene) == "MainMenu";
      // Compares two truth values, so the sound must play on the way to the menu and must not play
      // for a replay.
      EXPECT_EQ(audio->systemAudio->clip == "sfx_transition", menu);
    }
  }
}

TEST_F(GamePlayScreenTest, NextLevelThroughTheInterstitial) {
  enum class Ad { None, Closed, FailedToDisplay };
  for (Ad ad : {Ad::None, Ad::Closed, Ad::FailedToDisplay}) {
    // A scoped enum can't be streamed, so the trace shows its number: 0 none, 1 closed, 2 failed.
    SCOPED_TRACE(int(ad));
    TearDown();
    SetUp();
    if (ad != Ad::None) ads.ready = {"win_to_next"};
    Enter(5);
    ads.calls.clear();
    screen->OnClickNextLevel(0);
    if (ad == Ad::Closed) {
      // The level does not advance while the ad is up.
      EXPECT_EQ(data->currentLevel, 5);
      ads.CloseInterstitial();
      // The raw list can be compared here because no time passes after the clear, so the banner
      // has no chance to add a call.
      EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowInterstitial(win_to_next)", "TrackAdsInterstitial(win_to_next)",
                                                     "AdsLog(6,1,win_to_next,0,3)"}));
    } else if (ad == Ad::FailedToDisplay) {
      ads.FailInterstitialDisplay();  // on as if closed, with no view reported
      EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowInterstitial(win_to_next)"}));
    }
    // All three outcomes end the same way: the player is on level 6 and the next scene follows.
    EXPECT_EQ(data->currentLevel, 6);
    EXPECT_TRUE(screen->coinFx->activeSelf());
    Run(0.3);
    EXPECT_EQ(Builds("MainGame"), 2);
  }
}

TEST_F(GamePlayScreenTest, TheCageKeyArrivesInTheKeySlot) {
  Enter(5);
  plat::GameObject* slot = plat::GameObject::Find("KeyObjectTransform");
  ASSERT_NE(slot, nullptr);  // the cage key's flight looks for it by name
  EXPECT_FALSE(screen->keyObject->activeSelf());
  // There is no Run before the checks, so starting the animation must itself switch the key on and
  // put it in place.
  screen->PlayAnimation("GiveKeyObjectAnimation");
  ASSERT_TRUE(screen->keyObject->activeSelf());
  // Both positions are taken in canvas space, as local positions would compare only under the same
  // parent.
  const plat::Vector3 key = plat::RectTransform::CanvasPosition(screen->keyObject->transform());
  const plat::Vector3 at = plat::RectTransform::CanvasPosition(slot->transform());
  EXPECT_NEAR(key.x, at.x, 0.5);
  EXPECT_NEAR(key.y, at.y, 0.5);
}

TEST_F(GamePlayScreenTest, WinPanelShowsTheNativeAdOnlyWhenTheStandInFills) {
  struct Case {
    const char* fill;
    bool shown;
  };
  for (const Case c : {Case{"always", true}, Case{"never", false}}) {
    SCOPED_TRACE(c.fill);
    // The first case uses the world the framework has set up; the second needs a new one.
    if (std::string(c.fill) == "never") {
      TearDown();
      SetUp();
    }
    // Set before Enter, so the win panel's ad request already meets this setting.
    plat::StandinSettings::ads().fill = plat::StandinSettings::FillFromName(c.fill);
    Enter(5, 5, 50);
    Send(TeeMessageType::OnGameWin);
    auto* win = plat::GameObject::FindObjectOfType<game::WinState>();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->nativeAds, nullptr);
    auto* native = win->nativeAds->GetComponent<game::NativeAdsController>();
    auto* panel = win->nativeAds->GetComponentInChildren<plat::NativeAdPanel>(true);
    ASSERT_NE(native, nullptr);
    ASSERT_NE(panel, nullptr);
    // Controller and panel must share one content object: whether an ad has loaded is read from
    // the controller, whether it shows from the panel.
    EXPECT_EQ(native->content, panel->content());
    Run(0.1);
    // The container is active in both cases; it is the content inside that depends on the fill.
    EXPECT_TRUE(win->nativeAds->activeInHierarchy());
    Run(2.0);
    EXPECT_EQ(native->nativeAdLoaded, c.shown);
    EXPECT_EQ(panel->content()->activeInHierarchy(), c.shown);
    // Without a loaded ad there are no texts or image to compare.
    if (!c.shown) continue;
    // The controller's texts reach the panel's own labels and the button caption.
    EXPECT_FALSE(native->adHeadline.text.empty());
    EXPECT_EQ(panel->TextOf(plat::NativeAdPanel::Part::Headline)->text, native->adHeadline.text);
    EXPECT_EQ(panel->TextOf(plat::NativeAdPanel::Part::CallToAction)->text, native->adCallToAction.text);
    EXPECT_EQ(native->adImage.gameObject, panel->PartObject(plat::NativeAdPanel::Part::Image));
  }
}

TEST_F(GamePlayScreenTest, LoseShowsItsPanelAndGrantsNothing) {
  Enter(5, 5, 50);
  Send(TeeMessageType::OnGameLose);
  EXPECT_EQ(State(), "LoseState");
  EXPECT_EQ(audio->winLoseAudio->clip, "sfx_Lose");
  EXPECT_EQ(data->Coin(), 50);
  EXPECT_EQ(data->MaxLevelUnlock(), 5);
}

TEST_F(GamePlayScreenTest, SoundAndMusicTogglesMuteTheirSourcesWithoutSaving) {
  Enter(5);
  const std::string file = plat::DataFolder::PersistentDataPath() + "data.dat";
  // Read before the presses and compared at the end: the toggles change the settings in memory but
  // leave the file as it was.
  const std::string saved = plat::DataFolder::ReadAllText(file);
  screen->OnClickSoundBtn();
  EXPECT_FALSE(data->gameData.isSound);
  // The sound button covers these three sources. The win and lose sound keeps playing, and the
  // music has its own button.
  for (game::SoundSource* s : {audio->playerAudio, audio->objectAudio, audio->systemAudio}) EXPECT_TRUE(s->mute);
  EXPECT_FALSE(audio->winLoseAudio->mute);
  EXPECT_FALSE(screen->btnSoundOn->activeSelf());
  EXPECT_TRUE(screen->btnSoundOff->activeSelf());
  screen->OnClickMusicBtn();
  EXPECT_TRUE(audio->audioMusic->mute);
  EXPECT_TRUE(screen->btnMusicOff->activeSelf());
  EXPECT_EQ(plat::DataFolder::ReadAllText(file), saved);
}

TEST_F(GamePlayScreenTest, SkinButtonWaitsForTheSkinLesson) {
  struct Case {
    int maxLevel;
    bool shown;
  };
  // The limit is inclusive: with the lesson at level 10, an unlocked level of 9 hides the button
  // and 10 already shows it.
  for (const Case c : {Case{9, false}, Case{10, true}, Case{12, true}}) {
    SCOPED_TRACE(c.maxLevel);
    TearDown();
    SetUp();
    // Created before Enter so that the lesson's settings are there when the screen starts.
    auto* classify = plat::GameObject::Create("Classify")->AddComponent<game::PlayerClassifyController>();
    classify->playerClassifyData = std::make_shared<game::PlayerClassifyData>();
    classify->playerClassifyData->shouldShowTutorialSkin = true;
    classify->playerClassifyData->levelUnlockTutSkin = 10;
    Enter(c.maxLevel, c.maxLevel);
    EXPECT_EQ(screen->skinBtn->activeSelf(), c.shown);
  }
}

TEST_F(GamePlayScreenTest, SkinGiftRouletteOffersAWatchAdsSkinAndTheClaimWearsIt) {
  int giftLevel = 0;
  // This first world only serves to search the level data for a skin gift level; it is thrown away
  // before the real run. Zero means none was found.
  CreateCore(40);
  for (int level = 1; level < 40 && giftLevel == 0; ++level)
    if (auto d = data->GetDataByLevel(level); d && d->typeLevel == game::WinState::kSkinGiftLevelType) giftLevel = level;
  ASSERT_GT(giftLevel, 0);
  TearDown();
  SetUp();
  Enter(giftLevel, giftLevel, 0);
  Send(TeeMessageType::OnGameWin);
  Run(0.2);
  auto* win = plat::GameObject::FindObjectOfType<game::WinState>();
  EXPECT_TRUE(win->skinState->activeSelf());
  EXPECT_FALSE(win->defaultState->activeSelf());
  EXPECT_FALSE(win->claimBtn->activeSelf());
  // The claim button waits for the roulette: hidden 0.2 s after the win, shown by 2.9 s.
  Run(2.7);
  EXPECT_TRUE(win->claimBtn->activeSelf());
  ASSERT_TRUE(win->skinReceiver);
  EXPECT_EQ(win->skinReceiver->type, game::SKIN_TYPE::WATCH_ADS);
  EXPECT_EQ(win->iconSkin->sprite.rfind("skin_", 0), 0u);

  win->OnClickClaimSkin();  // no ad ready
  EXPECT_EQ(bus.Count(TeeMessageType::OnNotification), 1);
  // Without an ad the claim gives nothing, and the same offer can be taken again below.
  EXPECT_FALSE(data->HasSkin(win->skinReceiver->id));

  ads.ready = {"skin_gift"};
  ads.calls.clear();
  win->OnClickClaimSkin();
  ads.EarnReward();
  EXPECT_TRUE(data->HasSkin(win->skinReceiver->id));
  // The claim does three things at once: it adds the skin, puts it on and moves to the next level.
  EXPECT_EQ(data->gameData.currentSkin, win->skinReceiver->id);
  EXPECT_EQ(data->currentLevel, giftLevel + 1);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowVideoReward(default)", "TrackAdsReward(skin_gift,0,1)",
                                                 "AdsLog(" + std::to_string(giftLevel + 1) + ",2,skin_gift,0,3)"}));
}

// A paid way on is taken once: taps while the panel is still up (the same button, Next, Home)
// neither show another ad nor pay or advance again.
TEST_F(GamePlayScreenTest, ARewardedWayOnPaysOnceAndTakesNoMorePresses) {
  struct Case {
    const char* name;
    bool giftLevel;  // the win panel offers a skin
    bool won;
    void (*press)(game::GamePlayUIController*);
    int coinsAfter;  // from 50
  };
  // Starting from 50: x5 gives 50 + 100 + 400 = 550, a skip pays nothing, and a skin gift leaves
  // the win's 100 for 150.
  const Case cases[] = {
      {"x5", false, true, [](game::GamePlayUIController* s) { s->OnClickX5CoinNextLevelByAds(); }, 550},
      {"skip", false, false, [](game::GamePlayUIController* s) { s->OnClickSkipLevelByAds(); }, 50},
      {"skin gift",
       true,
       true,
       [](game::GamePlayUIController*) { plat::GameObject::FindObjectOfType<game::WinState>()->OnClickClaimSkin(); },
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    int level = 5;
    if (c.giftLevel) {
      CreateCore(40);
      for (level = 1; level < 40; ++level)
        if (auto d = data->GetDataByLevel(level); d && d->typeLevel == game::WinState::kSkinGiftLevelType) break;
      TearDown();
      SetUp();
    }
    // All three ads are made ready, so no case is turned away at its first press for want of one.
    ads.ready = {"x5_reward_win", "skip_lv", "skin_gift"};
    Enter(level, level, 50);
    if (c.won) {
      Send(TeeMessageType::OnGameWin);
      Run(c.giftLevel ? 2.9 : 0.2);  // the gift's roulette ends before its claim shows
    }
    ads.calls.clear();
    c.press(screen);
    ads.EarnReward();
    Run(0.1);
    // A new ad is ready again (the stand-in loads one 0.5 s after a close).
    c.press(screen);
    ads.EarnReward();
    // The other ways on are tried as well; a second advance would give level + 2, and the menu
    // press would report a quit or build MainMenu.
    screen->OnClickNextLevel(0);
    screen->OnClickGotoMenu(true);
    EXPECT_EQ(ads.Calls("ShowVideoReward").size(), 1u);
    EXPECT_EQ(ads.Calls("TrackAdsReward").size(), 1u);
    EXPECT_EQ(data->Coin(), c.coinsAfter);
    EXPECT_EQ(data->currentLevel, level + 1);
    EXPECT_EQ(data->MaxLevelUnlock(), level + 1);
    EXPECT_EQ(bus.Count(TeeMessageType::OnQuitLevel), 0);
    Run(2.5);  // x5 goes on once its count-up has ended
    // The two builds are the one from Enter and a single move to the next level.
    EXPECT_EQ(Builds("MainGame"), 2);
    EXPECT_EQ(Builds("MainMenu"), 0);
  }
}

// The real gameplay scene: the level controller decides the result, the screen shows it.
class WonLevelTest : public GamePlayScreenTest {
 protected:
  void EnterLevel(int level, int maxLevel, int coin) {
    CreateCore(maxLevel, coin);
    data->currentLevel = level;
    RegisterCountingScenes();
    // Registered after the counting scenes so that MainGame gets this builder. It has to raise the
    // count itself, or Builds would miss these loads.
    plat::SceneManager::Register(game::MainGameScene::kName, [this](plat::Scene& s) {
      ++sceneBuilds["MainGame"];
      game::MainGameScene::Build(s);
      game::Scenes::BuildGamePlayScreen();
    });
    Listen({TeeMessageType::OnCoinChange, TeeMessageType::OnQuitLevel});
    loader->LoadScene("MainGame", true, true);
    // Waits for a condition instead of a fixed time, as the tests call the controller directly and
    // need a finished level. The null check comes first because the controller doesn't exist until
    // the scene makes it.
    ASSERT_TRUE(runner.RunUntil([] { return game::LevelController::Instance != nullptr && game::LevelController::Instance->built(); }, 5));
    screen = plat::GameObject::FindObjectOfType<game::GamePlayUIController>();
    ASSERT_NE(screen, nullptr);
  }
};

// Between "Win Level" and the win panel (2 s) the play state's buttons still work; whichever
// the player presses, the win's coins and unlock are kept and saved and no quit is reported.
TEST_F(WonLevelTest, LeavingBeforeTheWinPanelKeepsTheWin) {
  struct Case {
    const char* name;
    // The fake ads are passed in because a lambda without captures can't reach the fixture.
    void (*press)(game::GamePlayUIController*, FakeServices&);
    bool adOverThePanel;  // an interstitial is up when the win panel's time comes
    const char* scene;
    // Level 6 is unlocked in every case, but only the skip moves the player there.
    int levelAfter;
  };
  const Case cases[] = {
      {"home", [](game::GamePlayUIController* s, FakeServices&) { s->OnClickGotoMenu(true); }, false, "MainMenu", 5},
      {"home through an interstitial",
       [](game::GamePlayUIController* s, FakeServices& ads) {
         ads.ready = {"gameplay_to_home"};
         s->OnClickGotoMenu(true);
       },
       true, "MainMenu", 5},
      {"replay", [](game::GamePlayUIController* s, FakeServices&) { s->OnClickReplayWhenPlay(); }, false, "MainGame", 5},
      {"skip",
       [](game::GamePlayUIController* s, FakeServices& ads) {
         ads.ready = {"skip_lv"};
         s->OnClickSkipLevelByAds();
         ads.EarnReward();
       },
       false, "MainGame", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EnterLevel(5, 5, 50);
    const int before = Builds(c.scene);
    game::LevelController::Instance->OnWinLevel();
    ASSERT_TRUE(Logged("Win Level"));
    // The press comes 0.5 s after the win; the run after it goes on to 2.5 s, past the panel's
    // time at 2 s. In the interstitial case the ad is closed only then.
    Run(0.5);
    c.press(screen, ads);
    Run(2.0);
    if (c.adOverThePanel) ads.CloseInterstitial();
    Run(1.0);
    EXPECT_EQ(Builds(c.scene), before + 1);
    EXPECT_EQ(data->currentLevel, c.levelAfter);
    EXPECT_EQ(data->Coin(), 150);
    EXPECT_EQ(data->MaxLevelUnlock(), 6);
    // Read back from the file to prove the win was saved and not just held in memory. The default
    // of 0 makes a missing entry fail.
    const auto saved = plat::json::Parse(plat::DataFolder::ReadAllText(plat::DataFolder::PersistentDataPath() + "data.dat"));
    EXPECT_EQ(saved.value("coin", 0), 150);
    EXPECT_EQ(saved.value("maxLevelUnlock", 0), 6);
    // One coin message means the win was paid once, whether or not the panel's time came while the
    // player was leaving.
    EXPECT_EQ(bus.Count(TeeMessageType::OnCoinChange), 1);
    EXPECT_EQ(bus.Count(TeeMessageType::OnQuitLevel), 0);
    EXPECT_EQ(ads.Calls("LogLevelWin").size(), 1u);
    EXPECT_EQ(ads.Calls("LogLevelEnd").size(), 1u);
  }
}

}  // namespace
}  // namespace uitest
