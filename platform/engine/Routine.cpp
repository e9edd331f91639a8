/*
 * Links coroutine frames to the task that runs them and turns each wait into fields of that task.
 * Nothing here resumes a frame: an await only records a new leaf or a wake-up condition, which the
 * runner reads once resume() returns or on a later tick. The task pointer passes from parent to
 * child, so a frame must belong to a started routine before it awaits.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Time.h"

namespace plat {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();  // never started
}

void Routine::Awaiter::await_suspend(Handle parent) noexcept {
  // The task's chain owns the child from here on; the runner resumes it next.
  Handle c = child.Release();
  detail::RoutineTask* t = parent.promise().task;
  c.promise().parent = parent;
  c.promise().task = t;
  t->leaf = c;
  // Not waiting, but with a changed leaf: this is how Advance knows to resume the child at once.
  t->waiting = false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  detail::RoutineTask* t = h.promise().task;
  t->waiting = true;
  t->kind = kind;
  // Awaited in frame 10, a wait is ready from frame 11 at the earliest, even with seconds at 0.
  t->minFrame = Time::frameCount() + 1;
  switch (kind) {
    case Kind::GameTime: t->deadline = Time::timeTicks() + Time::SecondsToTicks(seconds); break;
    case Kind::RealTime: t->deadline = Time::realtimeTicks() + Time::SecondsToTicks(seconds); break;
    // Fixed waits count steps, not frames: after 7 steps the target is 8.
    case Kind::Fixed: t->fixedTarget = Time::fixedStepCount() + 1; break;
    case Kind::Until: t->until = std::move(until); break;
    case Kind::Frame: break;
  }
}

WaitAwaiter Wait(float gameSeconds) { return WaitAwaiter{WaitAwaiter::Kind::GameTime, gameSeconds, {}}; }
WaitAwaiter WaitRealtime(float seconds) { return WaitAwaiter{WaitAwaiter::Kind::RealTime, seconds, {}}; }
WaitAwaiter NextFrame() { return WaitAwaiter{WaitAwaiter::Kind::Frame, 0, {}}; }
WaitAwaiter WaitFixedUpdate() { return WaitAwaiter{WaitAwaiter::Kind::Fixed, 0, {}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return WaitAwaiter{WaitAwaiter::Kind::Until, 0, std::move(condition)};
}
WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

namespace detail {
void SuspendRoutineUntil(Routine::Handle h, std::function<bool()> condition) {
  WaitUntil(std::move(condition)).await_suspend(h);
}
}  // namespace detail

}  // namespace plat
