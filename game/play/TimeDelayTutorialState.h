#pragma once
// A tutorial step that moves on by itself after a delay of real time.
#include "platform/anim/State.h"

namespace game {

class TimeDelayTutorialState : public plat::State {
 public:
  float delay = 1.0f;

  void OnEnterState() override;

 private:
  plat::Routine AdvanceAfter(float seconds);
};

}  // namespace game
