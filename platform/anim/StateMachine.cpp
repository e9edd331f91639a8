/*
 * Keeps one child state current and runs the hand-over between states. The public ways to change
 * state all end in Switch, which exits the old state, deactivates the others, activates and enters
 * the new one, then tells the change handler. Requests made from hooks during a switch are parked
 * and taken up at its end. The first state is split over two calls: Awake activates it and Start
 * enters it.
 */
#include "platform/anim/StateMachine.h"

#include <algorithm>
#include <exception>

#include "platform/anim/State.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace plat {

State* StateMachine::currentState() const { return current_.get(); }

GameObject* StateMachine::currentStateObject() const {
  State* s = current_.get();
  return s ? s->gameObject() : nullptr;
}

const std::string& StateMachine::currentStateName() const {
  static const std::string kNone;
  State* s = current_.get();
  return s ? s->gameObject()->name : kNone;
}

// Rebuilt from the children on each call, so index and order follow the current siblings; children
// being destroyed are left out.
std::vector<State*> StateMachine::states() const {
  std::vector<State*> out;
  const Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* g = t->GetChild(i)->gameObject();
    if (g->isDestroying()) continue;
    if (State* s = g->GetComponent<State>()) out.push_back(s);
  }
  return out;
}

bool StateMachine::ChangeState(const std::string& name) {
  for (State* s : states()) {
    if (s->gameObject()->name == name) return ChangeState(s);
  }
  Log::Warning("StateMachine " + gameObject()->name + ": no state \"" + name + "\"");
  return false;
}

bool StateMachine::ChangeState(int index) {
  auto all = states();
  if (index < 0 || index >= int(all.size())) return false;
  return ChangeState(all[size_t(index)]);
}

bool StateMachine::ChangeState(State* state) {
  // Only direct children qualify, since states() and the deactivation in Switch look no deeper.
  if (!state || state->transform()->parent() != transform()) return false;
  if (state == current_.get() && !allowReentry) return false;
  Switch(state);
  return true;
}

void StateMachine::Next(bool exitIfLast) {
  auto all = states();
  if (all.empty()) return;
  auto it = std::find(all.begin(), all.end(), current_.get());
  // Also taken when the current state is no longer listed, for instance because it is being
  // destroyed.
  if (it == all.end()) {
    ChangeState(all.front());
  } else if (it + 1 == all.end()) {
    if (exitIfLast) {
      Exit();
    } else {
      // With a single state this asks for the current one again, which ChangeState refuses unless
      // allowReentry is set.
      ChangeState(all.front());
    }
  } else {
    ChangeState(*(it + 1));
  }
}

void StateMachine::Previous(bool exitIfFirst) {
  auto all = states();
  if (all.empty()) return;
  auto it = std::find(all.begin(), all.end(), current_.get());
  if (it == all.end()) {
    ChangeState(all.back());
  } else if (it == all.begin()) {
    if (exitIfFirst) {
      Exit();
    } else {
      ChangeState(all.back());
    }
  } else {
    ChangeState(*(it - 1));
  }
}

void StateMachine::Exit() { Switch(nullptr); }

void StateMachine::Switch(State* to) {
  if (switching_) {
    // Asked from an enter/exit hook: finish this change first, then take the new one.
    pending_ = to;
    // A separate flag is needed because a null pending_ is a valid request: Exit. A later request
    // overwrites an earlier one, so only the last is taken.
    hasPending_ = true;
    return;
  }
  switching_ = true;
  // Tells Awake that a state was already chosen, so it does not apply the default over it.
  entered_ = true;
  State* from = current_.get();
  // The first state of Awake is entered in Start; leaving it before then skips its exit.
  if (from && !pendingEnter_) Notify(from, false);
  pendingEnter_ = false;
  // On re-entry the state's object is not toggled; it only gets its exit and enter hooks.
  for (State* s : states())
    if (s != to) s->gameObject()->SetActive(false);
  current_ = to;
  if (to) {
    to->gameObject()->SetActive(true);
    Notify(to, true);
  }
  // Cleared before the handler runs, so a change requested there happens at once, nested in this
  // call.
  switching_ = false;
  if (onChange_) {
    // Called through a copy, since the handler may install another one while it runs.
    auto fn = onChange_;
    try {
      fn(from, to);
    } catch (...) {
      Engine::Get().ReportException(std::current_exception(), "StateMachine change handler");
    }
  }
  if (hasPending_) {
    hasPending_ = false;
    State* next = pending_.get();
    pending_.reset();
    // Compared only now, because the handler may have changed the current state meanwhile.
    if (next != current_.get() || allowReentry) Switch(next);
  }
}

void StateMachine::Notify(State* state, bool enter) {
  // Every State on the object hears it (a step may carry several behaviours).
  for (State* s : state->gameObject()->GetComponents<State>()) {
    try {
      enter ? s->OnEnterState() : s->OnExitState();
    } catch (...) {
      // Catching here lets the other behaviours on the object hear the change and lets Switch get
      // as far as clearing switching_.
      Engine::Get().ReportException(std::current_exception(), enter ? "OnEnterState" : "OnExitState");
    }
  }
}

void StateMachine::Awake() {
  if (entered_) return;
  auto all = states();
  if (all.empty()) return;
  State* first = all.front();
  if (!defaultState.empty()) {
    auto it = std::find_if(all.begin(), all.end(), [&](State* s) { return s->gameObject()->name == defaultState; });
    // An unknown defaultState silently falls back to the first child state.
    if (it != all.end()) first = *it;
  }
  // Only the activation here: the state's own OnEnable comes later in the object's
  // wake-up, and OnEnterState should follow it, so that waits for Start.
  entered_ = true;
  for (State* s : all)
    if (s != first) s->gameObject()->SetActive(false);
  first->gameObject()->SetActive(true);
  current_ = first;
  pendingEnter_ = true;
}

void StateMachine::Start() {
  // Switch clears this flag, so a state chosen between Awake and Start is not entered twice.
  if (!pendingEnter_) return;
  pendingEnter_ = false;
  if (State* s = current_.get()) Notify(s, true);
}

}  // namespace plat
