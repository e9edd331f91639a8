#pragma once
// A state of the gameplay screen's machine that turns activation, pointer presses and trigger
// contacts into event lists wired by the scene.
#include <functional>
#include <vector>

#include "platform/anim/State.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/ContactListener2D.h"

namespace plat {
class StateMachine;
}

namespace game {

class CommonState : public plat::State, public plat::ContactListener2D {
 public:
  using Event = std::vector<std::function<void()>>;
  using ColliderEvent = std::vector<std::function<void(plat::Collider2D*)>>;

  Event onEnterState;
  Event onExitState;
  Event onPlayerHold;  // the primary pointer went down this frame
  Event onPlayerDrag;  // the primary pointer went up this frame
  ColliderEvent onTriggerEnter;
  ColliderEvent onTriggerExit;

  // Waits the delay truncated to whole seconds (1.9 -> 1 s, 0.5 -> none), then advances the machine.
  void NextStateWithDelay(float delay);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter2D(plat::Collider2D* other) override;
  void OnTriggerExit2D(plat::Collider2D* other) override;

 protected:
  virtual void CheckPointer();
  static void Raise(const Event& e);

 private:
  static plat::Routine AdvanceAfter(plat::Ref<plat::StateMachine> machine, int milliseconds);
};

}  // namespace game
