/*
 * Lets a state steer the machine it belongs to; the machine is looked up on the parent at each
 * call, so reparenting takes effect at once and requests without a machine do nothing.
 */
#include "platform/anim/State.h"

#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"

namespace plat {

StateMachine* State::machine() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<StateMachine>() : nullptr;
}

bool State::isCurrent() const {
  StateMachine* m = machine();
  return m && m->currentState() == this;
}

void State::ChangeState(const std::string& name) {
  if (StateMachine* m = machine()) m->ChangeState(name);
}

void State::Next(bool exitIfLast) {
  if (StateMachine* m = machine()) m->Next(exitIfLast);
}

void State::Previous(bool exitIfFirst) {
  if (StateMachine* m = machine()) m->Previous(exitIfFirst);
}

}  // namespace plat
