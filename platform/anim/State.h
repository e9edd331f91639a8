#pragma once
// One state of a StateMachine: a child object of the machine's object carrying this (or a
// subclass). The machine activates the state's object on entry and deactivates it on exit;
// OnEnable/OnDisable run as usual, OnEnterState/OnExitState right after/before them.
#include <string>

#include "platform/engine/Component.h"

namespace plat {

class StateMachine;

class State : public Component {
 public:
  StateMachine* machine() const;  // on the parent object; nullptr when there is none
  bool isCurrent() const;
  void ChangeState(const std::string& name);  // forwards to the machine
  void Next(bool exitIfLast = false);
  void Previous(bool exitIfFirst = false);

  virtual void OnEnterState() {}
  virtual void OnExitState() {}
};

}  // namespace plat
