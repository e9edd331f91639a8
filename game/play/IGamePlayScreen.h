#pragma once
// What the level reaches of the gameplay screen. The screen registers itself with the level
// controller when it starts (and clears the pointer when it goes); until then the level runs
// without it.
#include <string>

namespace plat {
class GameObject;
}

namespace game {

class IGamePlayScreen {
 public:
  virtual ~IGamePlayScreen() = default;
  // The screen's key flies to the caged target.
  virtual void MoveKeyToTarget() = 0;
  // Plays a clip of the screen's animator ("GiveKeyObjectAnimation", "ChangeToEndGame").
  virtual void PlayAnimation(const std::string& clip) = 0;
  // Back to the main menu without an ad.
  virtual void OnClickGotoMenuNoAds() = 0;
  // Adds OnClickGotoMenuNoAds to the OK action of the notice pop-up on screen, if any.
  virtual void AddMenuActionToNotice() = 0;
  // The object of the screen's state machine, which a tutorial may hide while it runs.
  virtual plat::GameObject* StateMachineObject() = 0;
};

}  // namespace game
