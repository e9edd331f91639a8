#pragma once
// The operations that a tutorial overlay's steps and buttons call.
#include <string>

#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"

namespace plat {
class StateMachine;
}

namespace game {

class TutorialManager : public plat::Component {
 public:
  static constexpr float kHandTweenTime = 1.25f;
  static constexpr float kDestroyDelay = 1.0f;

  plat::GameObject* handObject = nullptr;
  plat::GameObject* gameUIStateMachine = nullptr;
  bool canTweenHand = true;
  plat::GameObject* textHoldAndDrag = nullptr;
  plat::StateMachine* tutorialStateMachine = nullptr;
  plat::GameObject* backgroundPointPlayer = nullptr;
  plat::GameObject* backgroundPointEnemy = nullptr;
  plat::GameObject* pointCalculate = nullptr;
  plat::GameObject* descriptionText = nullptr;
  plat::Transform* endTransform = nullptr;
  bool disAppearUI = false;

  void Start() override;

  void FindBlock(std::string name);
  void OnPlayerHold() {}
  void OnPlayerDrag();
  void OnPlayerDragStep2();
  void OnPlayerClickStep1();
  void OnPlayerClickStep2();
  void OnTutorialDrag();
  void OnEnterCalculateState();
  void OnClickSkinBtn();
  void OnClickFreeBtn();
  void AutoUseSkin();
  void OnEndTutorial();

 private:
  void Advance();
  void ShowHand(bool on);
  // Runs the click action of the active button of that name, as a press would.
  static bool ClickButton(const char* name);
  plat::Routine CalculateLesson();
  plat::Tween handTween_;
};

}  // namespace game
