/*
 * Runs the action lists an overlay has filled when a step is entered, left or updated, and lets a
 * timed step advance the machine by itself.
 */
#include "game/play/TutorialStep.h"

#include "platform/anim/StateMachine.h"
#include "platform/input/Input.h"

namespace game {

void TutorialStep::Run(const std::vector<Action>& actions) {
  // A copy: an action may advance the machine, which leaves this step.
  std::vector<Action> copy = actions;
  for (auto& a : copy)
    if (a) a();
}

void TutorialStep::OnEnterState() { Run(onEnterState); }
void TutorialStep::OnExitState() { Run(onExitState); }

void TutorialStep::Update() {
  if (!isCurrent()) return;
  if (plat::Input::GetMouseButtonDown(0)) Run(onPlayerHold);
  if (isCurrent() && plat::Input::GetMouseButtonUp(0)) Run(onPlayerDrag);
  // Asked again because the pointer actions above may already have moved the machine on.
  if (isCurrent()) Run(onUpdate);
}

void TimeDelayTutorialState::OnEnterState() { StartCoroutine(AdvanceAfter(delay)); }

plat::Routine TimeDelayTutorialState::AdvanceAfter(float seconds) {
  co_await plat::WaitRealtime(seconds);
  // The step may have been left during the wait.
  if (isCurrent() && machine()) machine()->Next();
}

}  // namespace game
