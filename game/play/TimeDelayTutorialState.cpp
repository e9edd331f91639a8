/*
 * Starts a real-time wait on entering the state, then moves the state machine on.
 */
#include "game/play/TimeDelayTutorialState.h"

#include "platform/anim/StateMachine.h"

namespace game {

void TimeDelayTutorialState::OnEnterState() { StartCoroutine(AdvanceAfter(delay)); }

plat::Routine TimeDelayTutorialState::AdvanceAfter(float seconds) {
  co_await plat::WaitRealtime(seconds);
  // The machine may have left this step during the wait; moving on then would skip another one.
  if (isCurrent() && machine()) machine()->Next();
}

}  // namespace game
