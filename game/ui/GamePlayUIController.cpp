/*
 * Runs the gameplay scene's screen from its announcement to the load of the next scene. Start
 * subscribes to the game's messages and sends OnGameStart; Handle then maps start, win and lose
 * messages to states of the UI machine. The button handlers end either in RunLeave, which loads a
 * named scene, or in OnNextLevel, which first moves the level number on. Both set leaving_, the
 * latch that lets one way out win when presses or ad callbacks overlap. Ad callbacks run later, so
 * they hold a Ref to the screen and check it before use.
 */
#include "game/ui/GamePlayUIController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/LevelController.h"
#include "game/play/MessageManager.h"
#include "game/play/TargetObject.h"
#include "game/ui/AdReports.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/SceneController.h"
#include "game/ui/ScreenServices.h"
#include "game/ui/SkinShopManager.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "game/ui/WinState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"

namespace game {

namespace {

// Start and OnDestroy both walk this one list, so what is subscribed is also removed. A type added
// here needs its own case in Handle, or it falls into the default and does nothing.
constexpr TeeMessageType kHandled[] = {TeeMessageType::OnGameStart, TeeMessageType::OnGameWin, TeeMessageType::OnGameLose};

// Without a message manager the message is dropped silently, so callers need no check of their
// own.
void Send(Message m) {
  if (MessageManager::Instance != nullptr) MessageManager::Instance->SendMessage(m);
}

// The skin button waits for the skin lesson when the classification asks for it.
bool SkinButtonVisible() {
  const PlayerClassifyController* classify = PlayerClassifyController::Instance;
  const DataController* data = DataController::Instance;
  // Missing classification or save data shows the button. With the lesson asked for and
  // levelUnlockTutSkin at 5, a highest unlocked level of 4 hides it and 5 shows it.
  if (classify == nullptr || !classify->playerClassifyData || data == nullptr) return true;
  return !(classify->playerClassifyData->shouldShowTutorialSkin &&
           data->MaxLevelUnlock() < classify->playerClassifyData->levelUnlockTutSkin);
}

}  // namespace

// Falls back to the table's entry for the current level when no level object exists yet, and to 0
// when neither source knows the level.
int GamePlayUIController::TypeLevel() {
  if (LevelController::Instance != nullptr && LevelController::Instance->currentLevel)
    return LevelController::Instance->currentLevel->typeLevel;
  if (DataController::Instance != nullptr)
    if (auto data = DataController::Instance->GetDataByLevel(DataController::Instance->currentLevel)) return data->typeLevel;
  return 0;
}

void GamePlayUIController::Notify(const std::string& key) {
  Send(Message(TeeMessageType::OnNotification, {plat::Localization::Get(key)}));
}

// The error path leaves leaving_ set, so after a failed load the ways out stay closed.
void GamePlayUIController::LoadScene(const std::string& scene) {
  if (SceneController::Instance != nullptr) {
    SceneController::Instance->LoadScene(scene, true, true);
  } else {
    plat::Log::Error("GamePlayUIController: no scene loader for " + scene);
  }
}

void GamePlayUIController::Start() {
  if (LevelController::Instance != nullptr) {
    LevelController::Instance->gamePlayUI = this;
    // A sound player set by someone else is kept; the audio manager only fills an empty place.
    if (LevelController::Instance->soundPlayer == nullptr) LevelController::Instance->soundPlayer = AudioManager::Instance;
  }
  if (MessageManager::Instance != nullptr) {
    for (TeeMessageType t : kHandled) MessageManager::Instance->AddSubcriber(t, this);
    subscribed_ = true;
  }
  // Sent after the subscription above, so this screen is among the receivers and its own Handle
  // can switch to PlayState.
  Send(Message(TeeMessageType::OnGameStart));

  const int typeLevel = TypeLevel();
  // The sprite arrives a frame later at the earliest, when the image may already be destroyed; the
  // Ref then reads null and the callback stops. A failed load clears the sprite name instead of
  // keeping the old picture.
  plat::Ref<plat::Image> image(missionImage);
  ContentLoader::LoadSprite("Mission_" + std::to_string(typeLevel) + ".png", [image](bool ok, const std::string& sprite) {
    plat::Image* i = image.get();
    if (i == nullptr) return;
    i->sprite = ok ? sprite : "";
    i->SetNativeSize();
  });
  if (missionText != nullptr) {
    const int level = DataController::Instance != nullptr ? DataController::Instance->currentLevel : 0;
    // For level 7 of type 2 this joins the text of txt_level, " 7: " and the text of
    // txt_level_type_2.
    missionText->text = plat::Localization::Get("txt_level") + " " + std::to_string(level) + ": " +
                        plat::Localization::Get("txt_level_type_" + std::to_string(typeLevel));
  }
  DisplaySetting();
  // Reports the skip offer only if an ad is ready at scene start; it is not repeated if one
  // becomes ready later.
  if (ScreenServices::Get().IsRewardVideoAdsReady("skip_lv")) AdReports::RewardOffer("skip_lv");
  if (AudioManager* a = AudioManager::Instance) a->PlayBackgroundMusic(a->BGM_ingame);
  if (skinBtn != nullptr) skinBtn->SetActive(SkinButtonVisible());
  StartCoroutine(LoadCollapsibleBanner());
}

plat::Routine GamePlayUIController::LoadCollapsibleBanner() {
  co_await plat::Wait(1.0f);
  ScreenServices& s = ScreenServices::Get();
  // The flag is read before it is cleared: the first gameplay scene after the main menu passes
  // true, and replays or next levels pass false until the menu sets it again.
  s.CollapsibleLoadAd(s.FirstInGamePlay());
  s.SetFirstInGamePlay(false);
}

void GamePlayUIController::OnDestroy() {
  if (subscribed_ && MessageManager::Instance != nullptr)
    for (TeeMessageType t : kHandled) MessageManager::Instance->RemoveSubcriber(t, this);
  subscribed_ = false;
  // Cleared only while it still points here, so a newer screen that has already registered itself
  // is not wiped out by the old one's destruction.
  if (LevelController::Instance != nullptr && LevelController::Instance->gamePlayUI == this)
    LevelController::Instance->gamePlayUI = nullptr;
  ScreenServices::Get().CollapsibleDestroyBannerView();
}

void GamePlayUIController::ChangeState(const char* name) {
  if (uIStateMachine != nullptr) uIStateMachine->ChangeState(name);
}

void GamePlayUIController::Handle(const Message& message) {
  switch (message.type) {
    case TeeMessageType::OnGameStart:
      ChangeState("PlayState");
      break;
    case TeeMessageType::OnGameWin:
      // Logged before the leaving_ check, so a win that arrives during a way out is still counted.
      LogWin();
      // A player already on the way out keeps the win (KeepDecidedWin) without its panel.
      if (!leaving_) ChangeState("WinState");
      break;
    case TeeMessageType::OnGameLose:
      ChangeState("LoseState");
      break;
    default:
      break;
  }
}

// Reached from the win message and from KeepDecidedWin, in either order; winLogged_ makes the two
// log calls happen once per screen.
void GamePlayUIController::LogWin() {
  if (winLogged_) return;
  winLogged_ = true;
  ScreenServices::Get().LogLevelEnd();
  ScreenServices::Get().LogLevelWin();
}

// Between "Win Level" and the win panel the play state's buttons still work: whatever the
// player presses, a won level keeps its logs, coins and unlock. True when the level was won.
bool GamePlayUIController::KeepDecidedWin() {
  if (LevelController::Instance == nullptr || !LevelController::Instance->levelWon()) return false;
  LogWin();
  plat::GameObject* states = StateMachineObject();
  // One win can reach this more than once, for example on a skip press and again in OnNextLevel,
  // so GrantReward has to tolerate repeated calls.
  if (auto* win = states != nullptr ? states->GetComponentInChildren<WinState>(true) : nullptr) win->GrantReward();
  return true;
}

// Without save data both settings count as on. Each on/off pair gets opposite values, so exactly
// one button of a pair is active.
void GamePlayUIController::DisplaySetting() {
  const DataController* data = DataController::Instance;
  const bool music = data == nullptr || data->gameData.isMusic;
  const bool sound = data == nullptr || data->gameData.isSound;
  if (btnMusicOn != nullptr) btnMusicOn->SetActive(music);
  if (btnMusicOff != nullptr) btnMusicOff->SetActive(!music);
  if (btnSoundOn != nullptr) btnSoundOn->SetActive(sound);
  if (btnSoundOff != nullptr) btnSoundOff->SetActive(!sound);
}

// Common path of the home and replay buttons. An empty placement or an ad that isn't ready leaves
// at once; otherwise the ad's callback does. leaving_ is not set while the ad is up, which is why
// RunLeave tests it again.
void GamePlayUIController::LeaveLevel(const Leave& chosen) {
  if (leaving_) return;
  Leave way = chosen;
  if (KeepDecidedWin()) way.quitLevel = false;  // a won level is not a quit
  ScreenServices& ads = ScreenServices::Get();
  const std::string placement = way.placement;
  if (placement.empty() || !ads.IsInterstitialReady(placement)) {
    RunLeave(way);
    return;
  }
  plat::Ref<GamePlayUIController> self(this);
  // The callback captures way by value because it outlives this call. Its char pointers stay valid
  // since the callers pass string literals. Both tracking calls run even if the screen has gone by
  // then.
  ads.ShowInterstitial(
      [self, way, placement] {
        AdReports::InterstitialViewedTrack(placement);
        if (GamePlayUIController* s = self.get()) s->RunLeave(way);
        AdReports::InterstitialViewedLog(placement);
      },
      placement);
}

void GamePlayUIController::RunLeave(const Leave& way) {
  if (leaving_) return;
  leaving_ = true;
  if (way.animate && anim != nullptr) anim->Play("GameUIDisAppear");
  // The fields are passed one by one and the scene as a std::string, so the coroutine owns copies;
  // a reference to way could dangle after the first wait.
  StartCoroutine(LeaveRoutine(way.quitLevel, way.wait, way.transitionSound, way.scene));
}

plat::Routine GamePlayUIController::LeaveRoutine(bool quitLevel, bool wait, bool transitionSound, std::string scene) {
  if (quitLevel) Send(Message(TeeMessageType::OnQuitLevel));
  if (wait) co_await plat::Wait(kLeaveSeconds);
  if (transitionSound)
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_transition, TypeAudio::system, false);
  LoadScene(scene);
}

void GamePlayUIController::OnClickGotoMenuNoAds() { LeaveLevel({"", true, true, true, true, "MainMenu"}); }

void GamePlayUIController::OnClickGotoMenu(bool tracklogORQ) {
  // tracklogORQ decides whether OnQuitLevel is sent; false goes home without it. A won level
  // suppresses the message in either case.
  LeaveLevel({"gameplay_to_home", true, tracklogORQ, true, true, "MainMenu"});
}

void GamePlayUIController::OnClickReplayByAds() { LeaveLevel({"gameplay_to_replay", true, true, true, false, "MainGame"}); }

void GamePlayUIController::OnClickReplayWhenPlay() { OnClickReplayByAds(); }

void GamePlayUIController::OnClickReplayWhenLose() {
  // The level is already lost, so there is no quit message, clip, wait or sound: the scene load
  // follows as soon as the ad step is over.
  LeaveLevel({"lose_to_replay", false, false, false, false, "MainGame"});
}

void GamePlayUIController::OnClickSkipLevelByAds() {
  if (leaving_) return;
  // Comes before the ad check, so a win is kept even when no ad is ready and the player stays on
  // the screen.
  KeepDecidedWin();
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsRewardVideoAdsReady("skip_lv")) {
    Notify("notifi_no_ads_reward");
    return;
  }
  plat::Ref<GamePlayUIController> self(this);
  ads.ShowVideoReward(
      [self] {
        // The level advances only in the earned-reward callback; no close callback is given, so an
        // ad closed without a reward changes nothing here.
        if (GamePlayUIController* s = self.get()) s->OnNextLevel(0);
        AdReports::RewardEarned("skip_lv");
      },
      nullptr, "skip_lv");
}

void GamePlayUIController::OnClickX5CoinNextLevelByAds() {
  if (leaving_) return;
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsRewardVideoAdsReady("x5_reward_win")) {
    Notify("notifi_no_ads_reward");
    return;
  }
  plat::Ref<GamePlayUIController> self(this);
  ads.ShowVideoReward(
      [self] {
        // The coins are paid before the screen is looked up, so the reward survives the screen's
        // destruction. The amount is the fixed kX5Coins, 400, whatever the level paid: 100 coins
        // become 500.
        if (DataController* data = DataController::Instance) {
          data->SetCoin(data->Coin() + kX5Coins);
          Send(Message(TeeMessageType::OnCoinChange,
                       {std::string("earn"), std::string("IAA"), std::string("ads_win_lv"), kX5Coins}));
        }
        AdReports::RewardEarned("x5_reward_win");
        GamePlayUIController* s = self.get();
        if (s == nullptr) return;
        // The long delay keeps this scene alive while the coin effects started below play out.
        s->OnNextLevel(kX5NextLevelDelay);
        if (s->coinFx != nullptr) s->coinFx->SetActive(true);
        if (auto* win = plat::GameObject::FindObjectOfType<WinState>()) win->SpawnEarnGoldEffect();
      },
      nullptr, "x5_reward_win");
}

// The coin effect starts in both branches, with or without an ad, and plays during the delay
// handed to OnNextLevel.
void GamePlayUIController::OnClickNextLevel(float delay) {
  if (leaving_) return;
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsInterstitialReady("win_to_next")) {
    OnNextLevel(delay);
    if (coinFx != nullptr) coinFx->SetActive(true);
    return;
  }
  plat::Ref<GamePlayUIController> self(this);
  ads.ShowInterstitial(
      [self, delay] {
        AdReports::InterstitialViewedTrack("win_to_next");
        if (GamePlayUIController* s = self.get()) {
          s->OnNextLevel(delay);
          if (s->coinFx != nullptr) s->coinFx->SetActive(true);
        }
        AdReports::InterstitialViewedLog("win_to_next");
      },
      "win_to_next");
}

void GamePlayUIController::OnNextLevel(float delay) {
  if (leaving_) return;
  KeepDecidedWin();  // before the level number moves on: the unlock is the played level's
  leaving_ = true;
  if (DataController* data = DataController::Instance) {
    data->currentLevel += 1;
    // The unlock only ever rises: finishing level 7 with 7 unlocked gives current 8 and unlocked
    // 8, while replaying 3 with 10 unlocked gives current 4 and leaves 10.
    if (data->MaxLevelUnlock() < data->currentLevel) data->SetMaxLevelUnlock(data->currentLevel);
  }
  StartCoroutine(NextLevelRoutine(delay));
}

// The delay runs before the disappear clip, so the win panel stays visible for all of it; the load
// comes another 0.25 s later.
plat::Routine GamePlayUIController::NextLevelRoutine(float delay) {
  co_await plat::Wait(delay);
  if (anim != nullptr) anim->Play("GameUIDisAppear");
  co_await plat::Wait(kLeaveSeconds);
  LoadScene("MainGame");
}

void GamePlayUIController::OnClickCloseSetting() {
  if (setting != nullptr) setting->SetActive(false);
}

void GamePlayUIController::OnClickMusicBtn() {
  if (DataController* data = DataController::Instance) {
    data->gameData.isMusic = !data->gameData.isMusic;
    // The setting is flipped first and the mute is its inverse: turning isMusic from true to false
    // calls MuteMusic(true).
    if (AudioManager::Instance != nullptr) AudioManager::Instance->MuteMusic(!data->gameData.isMusic);
  }
  DisplaySetting();
}

void GamePlayUIController::OnClickSoundBtn() {
  if (DataController* data = DataController::Instance) {
    data->gameData.isSound = !data->gameData.isSound;
    if (AudioManager::Instance != nullptr) AudioManager::Instance->MuteSounds(!data->gameData.isSound);
  }
  DisplaySetting();
}

void GamePlayUIController::OnClickSkinBtn() {
  if (!skinPopUp) return;
  plat::GameObject* panel = plat::Instantiate(skinPopUp, transform());
  if (auto* shop = panel->GetComponentInChildren<SkinShopManager>(true)) shop->DisPlayInGamePlay();
}

void GamePlayUIController::MoveKeyToTarget() { StartCoroutine(KeyFlight()); }

// The flight starts one second after the call, 0.75 s before the clip and 0.25 s into it. With no
// target or key object it ends there and leaves the key as it is.
plat::Routine GamePlayUIController::KeyFlight() {
  co_await plat::Wait(0.75f);
  if (anim != nullptr) anim->Play("UseKeyObjectAnimation");
  co_await plat::Wait(0.25f);
  auto* target = plat::GameObject::FindObjectOfType<TargetObject>();
  if (target == nullptr || keyObject == nullptr) co_return;
  plat::Ref<plat::Transform> destination(target->transform());
  plat::Log::Info("Start move");
  const double start = plat::Time::time();
  double elapsed = 0;
  do {
    // Checked anew each frame, since the target may be destroyed between frames; the flight then
    // stops and the key is hidden.
    if (!destination) break;
    // The target lives in the level's world; the key is an interface element drawn in screen
    // pixels: the point above the target is met where the camera shows it.
    const plat::Vector3 to = ScreenPointOf(destination->position() + plat::Vector3{0, 0.5f, 0});
    const float k = std::clamp(float(elapsed) * 2.0f, 0.0f, 1.0f);
    plat::Transform* key = keyObject->transform();
    const plat::Vector3 now = plat::RectTransform::CanvasPosition(key);
    // Lerp starts from where the key is now, not from where it began, so each frame covers a share
    // of what remains: k is 0.2 at 0.1 s and 0.5 at 0.25 s. The first pass has k = 0 and does not
    // move it.
    key->SetPosition(plat::RectTransform::WorldPositionDrawnAt(key, plat::Vector3::Lerp(now, to, k)));
    co_await plat::NextFrame();
    elapsed = plat::Time::time() - start;
  } while (elapsed < 0.5);
  keyObject->SetActive(false);
}

plat::Vector3 GamePlayUIController::ScreenPointOf(plat::Vector3 world) {
  plat::Camera* cam = plat::Camera::main();
  // Without a main camera the world point is used unchanged. The depth is dropped because the
  // result is compared with flat canvas positions.
  plat::Vector3 p = cam ? cam->WorldToScreenPoint(world) : world;
  p.z = 0;
  return p;
}

void GamePlayUIController::PlayAnimation(const std::string& clip) {
  if (anim != nullptr) anim->Play(clip);
  if (clip == "GiveKeyObjectAnimation") ShowKeyInSlot();
}

// The key that flew to the slot is now the screen's own key, shown there.
void GamePlayUIController::ShowKeyInSlot() {
  if (keyObject == nullptr || keySlot == nullptr) return;
  keyObject->SetActive(true);
  plat::Transform* key = keyObject->transform();
  // Positions are matched as drawn on the canvas and then converted back, so key and slot may sit
  // under different parents.
  key->SetPosition(plat::RectTransform::WorldPositionDrawnAt(key, plat::RectTransform::CanvasPosition(keySlot)));
}

void GamePlayUIController::AddMenuActionToNotice() {
  plat::Ref<GamePlayUIController> self(this);
  ScreenServices::Get().AddNoticeOkAction([self] {
    // The notice can outlive this screen, so a press after its destruction does nothing. If no
    // notice exists, nothing is registered and the false result is ignored.
    if (GamePlayUIController* s = self.get()) s->OnClickGotoMenuNoAds();
  });
}

plat::GameObject* GamePlayUIController::StateMachineObject() {
  return uIStateMachine != nullptr ? uIStateMachine->gameObject() : nullptr;
}

}  // namespace game
