#pragma once
// A machine whose states are the child objects that carry a State, in sibling order. At most
// one state object is active: entering a state deactivates every other state child and
// activates it. At Awake the machine enters defaultState (by object name; empty: the first
// state) unless a state was entered before.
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

 private:
  void Switch(State* to);

  Ref<State> current_;
  bool entered_ = false;
  bool switching_ = false;
  Ref<State> pending_;  // asked for while switching
  bool hasPending_ = false;
  ChangeHandler onChange_;
};

}  // namespace plat
