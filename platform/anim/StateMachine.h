#pragma once
// A machine whose states are the child objects that carry a State, in sibling order. At most
// one state object is active: entering a state deactivates every other state child and
// activates it. At Awake the machine activates defaultState (by object name; empty: the first
// state) and deactivates the others; that state's OnEnterState runs at the machine's Start.
// OnEnterState/OnExitState go to every State component of the state's object.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace plat {

class State;

class StateMachine : public Component {
 public:
  std::string defaultState;
  bool allowReentry = false;  // ChangeState to the current state exits and enters it again

  State* currentState() const;
  GameObject* currentStateObject() const;
  const std::string& currentStateName() const;  // "" when none
  std::vector<State*> states() const;

  bool ChangeState(const std::string& name);  // false when no state child has that name
  bool ChangeState(State* state);
  bool ChangeState(int index);
  // The next state in sibling order; after the last one it wraps to the first, or, with
  // exitIfLast, leaves every state. Without a current state it enters the first.
  void Next(bool exitIfLast = false);
  void Previous(bool exitIfFirst = false);
  void Exit();  // leaves the current state; no state is active afterwards

  // Told after every change (entered may be null after Exit).
  using ChangeHandler = std::function<void(State* exited, State* entered)>;
  void SetChangeHandler(ChangeHandler h) { onChange_ = std::move(h); }

  void Awake() override;
  void Start() override;

 private:
  void Switch(State* to);
  void Notify(State* state, bool enter);

  Ref<State> current_;
  bool entered_ = false;
  bool switching_ = false;
  Ref<State> pending_;  // asked for while switching
  bool hasPending_ = false;
  bool pendingEnter_ = false;  // the first state still waits for its OnEnterState
  ChangeHandler onChange_;
};

}  // namespace plat
