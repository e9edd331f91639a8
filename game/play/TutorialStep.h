#pragma once
// The steps of a tutorial overlay's state machine.
#include <functional>
#include <vector>

#include "platform/anim/State.h"

namespace game {

// A step that turns entering it and the pointer going down or up while it is current into
// actions wired by the overlay.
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

// A step that moves on by itself after a delay of real time.
class TimeDelayTutorialState : public plat::State {
 public:
  float delay = 1.0f;

  void OnEnterState() override;

 private:
  plat::Routine AdvanceAfter(float seconds);
};

}  // namespace game
