#pragma once
// One step of a tutorial overlay's state machine. It turns entering the step and the
// pointer going down or up while the step is current into actions wired by the overlay.
#include <functional>
#include <vector>

#include "platform/anim/State.h"

namespace game {

class TutorialStep : public plat::State {
 public:
  using Action = std::function<void()>;
  std::vector<Action> onEnterState;
  std::vector<Action> onExitState;
  std::vector<Action> onPlayerHold;  // the pointer went down this frame
  std::vector<Action> onPlayerDrag;  // the pointer went up this frame
  std::vector<Action> onUpdate;      // every frame while the step is current, after the pointer

  void OnEnterState() override;
  void OnExitState() override;
  void Update() override;

 private:
  static void Run(const std::vector<Action>& actions);
};

}  // namespace game
