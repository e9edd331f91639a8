/*
 * Turns a state object's engine callbacks into lists of handlers that others fill in. Enabling and
 * disabling the object mark entering and leaving the state, while pointer and trigger events are
 * passed on as they occur. NextStateWithDelay moves the owning state machine on, either at once or
 * through a coroutine.
 */
#include "game/ui/CommonState.h"

#include <cmath>

#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace game {

void CommonState::Raise(const Event& e) {
  const Event copy = e;  // a handler may rewire the list
  for (const auto& f : copy)
    if (f) f();
}

void CommonState::OnEnable() { Raise(onEnterState); }
void CommonState::OnDisable() { Raise(onExitState); }

void CommonState::Update() { CheckPointer(); }

void CommonState::CheckPointer() {
  // Both fire once per click: onPlayerHold on the press and onPlayerDrag on the release.
  if (plat::Input::GetMouseButtonDown(0)) Raise(onPlayerHold);
  if (plat::Input::GetMouseButtonUp(0)) Raise(onPlayerDrag);
}

void CommonState::OnTriggerEnter2D(plat::Collider2D* other) {
  // Copied for the same reason as in Raise.
  const ColliderEvent copy = onTriggerEnter;
  for (const auto& f : copy)
    if (f) f(other);
}

void CommonState::OnTriggerExit2D(plat::Collider2D* other) {
  const ColliderEvent copy = onTriggerExit;
  for (const auto& f : copy)
    if (f) f(other);
}

void CommonState::NextStateWithDelay(float delay) {
  plat::StateMachine* m = machine();
  if (m == nullptr) return;
  // Only whole seconds count: 2.7 waits 2000 ms, while 0.9 becomes 0 and advances at once, as do
  // negative, infinite and NaN delays.
  const int milliseconds = std::isfinite(delay) && delay > 0 ? int(std::trunc(delay)) * 1000 : 0;
  if (milliseconds == 0) {
    m->Next();
    return;
  }
  // The wait runs on the machine, which outlives the state object's deactivation.
  m->StartCoroutine(AdvanceAfter(plat::Ref<plat::StateMachine>(m), milliseconds));
}

plat::Routine CommonState::AdvanceAfter(plat::Ref<plat::StateMachine> machine, int milliseconds) {
  co_await plat::WaitRealtime(float(milliseconds) / 1000.0f);
  // The machine may be destroyed during the wait, so the reference is checked before advancing.
  if (plat::StateMachine* m = machine.get()) m->Next();
}

}  // namespace game
