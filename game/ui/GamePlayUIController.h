#pragma once
// The screen of the gameplay scene: announces the level, shows its mission, switches the
// result states, and owns every way out of a level (replay, skip, next, home), each paced by
// an ad placement and ending in a scene load.
#include <string>

#include "game/play/IGamePlayScreen.h"
#include "game/play/IMessageHandle.h"
#include "game/ui/WinState.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector3.h"

namespace plat {
class Animator;
class StateMachine;
}  // namespace plat

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace game {


class GamePlayUIController : public plat::Component, public IMessageHandle, public IGamePlayScreen {
 public:
  static constexpr int kX5Coins = 400;
  // After an x5 claim the next level waits for the panel's count-up to end, and shows its
  // final figure for half a second more.
  static constexpr float kX5NextLevelDelay = WinState::kFlightCountDelay + WinState::kCountSeconds + 0.5f;
  static constexpr float kLeaveSeconds = 0.25f;

  plat::StateMachine* uIStateMachine = nullptr;
  plat::GameObject* setting = nullptr;
  plat::Image* missionImage = nullptr;
  plat::Text* missionText = nullptr;
  plat::GameObject* keyObject = nullptr;
  plat::Transform* keySlot = nullptr;  // "KeyObjectTransform": where the key waits for the cage
  plat::Animator* anim = nullptr;
  plat::GameObject* btnMusicOn = nullptr;
  plat::GameObject* btnMusicOff = nullptr;
  plat::GameObject* btnSoundOn = nullptr;
  plat::GameObject* btnSoundOff = nullptr;
  plat::GameObject* coinFx = nullptr;
  plat::Template skinPopUp;
  plat::GameObject* skinBtn = nullptr;

  void Handle(const Message& message) override;
  void DisplaySetting();
  void OnClickGotoMenuNoAds() override;
  void OnClickGotoMenu(bool tracklogORQ);
  void OnClickReplayByAds();
  void OnClickReplayWhenPlay();
  void OnClickReplayWhenLose();
  void OnClickSkipLevelByAds();
  void OnClickX5CoinNextLevelByAds();
  void OnClickNextLevel(float delay);
  void OnNextLevel(float delay);
  void OnClickSetting() {}
  void OnClickGiveSkin() {}
  void OnClickCloseSetting();
  void OnClickMusicBtn();
  void OnClickSoundBtn();
  void OnClickSkinBtn();

  // The gameplay's view of the screen.
  void MoveKeyToTarget() override;
  void PlayAnimation(const std::string& clip) override;
  void AddMenuActionToNotice() override;
  plat::GameObject* StateMachineObject() override;

  // The played level's kind: the level controller's record, else the table's.
  static int TypeLevel();
  // A way out of the level (leave sequence or next level) has started; the screen then takes
  // no more presses of its ways out, so one reward or one advance cannot be had twice.
  bool leaving() const { return leaving_; }

  void Start() override;
  void OnDestroy() override;

 private:
  struct Leave {
    const char* placement;  // "" = never an ad
    bool animate;
    bool quitLevel;
    bool wait;
    bool transitionSound;
    const char* scene;
  };
  void LeaveLevel(const Leave& way);
  void RunLeave(const Leave& way);
  plat::Routine LeaveRoutine(bool quitLevel, bool wait, bool transitionSound, std::string scene);
  plat::Routine NextLevelRoutine(float delay);
  plat::Routine LoadCollapsibleBanner();
  plat::Routine KeyFlight();
  void ShowKeyInSlot();
  static plat::Vector3 ScreenPointOf(plat::Vector3 world);
  void ChangeState(const char* name);
  void LogWin();
  bool KeepDecidedWin();
  static void Notify(const std::string& key);
  static void LoadScene(const std::string& scene);

  bool subscribed_ = false;
  bool leaving_ = false;
  bool winLogged_ = false;
};

}  // namespace game
