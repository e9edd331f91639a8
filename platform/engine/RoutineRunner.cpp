/*
 * Drives the routines of one object. Start and Tick hand a task to Advance, which resumes the
 * innermost frame in a loop until the routine waits, ends or is stopped, climbing to the parent
 * whenever a child finishes. Tick first asks Ready whether the wait is over in the current phase.
 * Stopping only marks a task whose frame is executing; its frames go once resume() returns.
 * Stopped tasks stay in tasks_ until depth_ is back at 0, so loops and references further up the
 * call stack stay valid.
 */
#include "platform/engine/RoutineRunner.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace plat {
namespace {
uint64_t nextRoutineId = 0;  // main thread only
}

RoutineRunner::~RoutineRunner() {
  for (auto& t : tasks_) {
    // With running cleared, Kill destroys the frames here instead of leaving them to Advance.
    t->running = false;
    Kill(*t);
  }
}

RoutineHandle RoutineRunner::Start(Routine r, Component* owner) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  task->id = ++nextRoutineId;
  task->owner = owner;
  task->root = task->leaf = h;
  h.promise().task = task.get();
  // The task lives on the heap, so t stays valid when the routine starts others and tasks_
  // reallocates.
  detail::RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  if (!registered_) Engine::Get().registry().RegisterRunner(this);
  ++depth_;  // no compaction while t is in use
  Advance(t);
  --depth_;
  return RoutineHandle{t.id};
}

void RoutineRunner::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& t : tasks_)
    if (t->id == h.id) Kill(*t);
}

void RoutineRunner::StopAll() {
  // Loop by index: destroying a frame runs the destructors of its locals, which may start a
  // routine and grow tasks_.
  for (size_t i = 0; i < tasks_.size(); ++i) Kill(*tasks_[i]);
}

void RoutineRunner::StopOwnedBy(const Component* c) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->owner == c) Kill(*tasks_[i]);
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  for (auto& t : tasks_)
    if (t->id == h.id) return !t->stopped;
  return false;
}

int RoutineRunner::runningCount() const {
  return int(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->stopped; }));
}

// May be called twice for one task: the second call finds leaf empty and destroys nothing.
void RoutineRunner::Kill(detail::RoutineTask& t) {
  t.stopped = true;
  t.until = nullptr;
  if (t.running) return;  // Advance destroys the frames once resume() returns
  // Innermost first: each parent then no longer owns a live child.
  Routine::Handle h = t.leaf;
  t.leaf = t.root = {};
  while (h) {
    Routine::Handle parent = h.promise().parent;
    h.destroy();
    h = parent;
  }
}

void RoutineRunner::Advance(detail::RoutineTask& t) {
  while (!t.stopped) {
    Routine::Handle h = t.leaf;
    t.waiting = false;
    t.running = true;
    h.resume();
    t.running = false;
    if (t.stopped) break;
    if (h.done()) {
      std::exception_ptr error = h.promise().error;
      Routine::Handle parent = h.promise().parent;
      // Moved up before the destroy, so leaf never names a dead frame if a destructor stops this
      // routine.
      t.leaf = parent;
      h.destroy();
      // An error ends the whole chain: it is reported here, not rethrown in the awaiting parent,
      // and the Kill below destroys the remaining parents.
      if (error) {
        Engine::Get().ReportException(error, "routine on '" + owner_->name + "'");
        t.stopped = true;
        break;
      }
      if (!parent) {
        t.root = {};
        t.stopped = true;
        break;
      }
      continue;  // the awaiting parent goes on at once
    }
    if (t.waiting) break;
    if (t.leaf == h) {  // suspended by something that is not a routine wait: poll next frame
      t.waiting = true;
      t.kind = WaitAwaiter::Kind::Frame;
      t.minFrame = Time::frameCount() + 1;
      break;
    }
    // a nested routine was awaited: loop resumes it
  }
  if (t.stopped) Kill(t);
}

bool RoutineRunner::Ready(detail::RoutineTask& t, Phase phase) {
  using K = WaitAwaiter::Kind;
  if (!t.waiting) return true;
  // Fixed waits resume only in the fixed phase and ignore minFrame; the other kinds resume only in
  // the frame phase.
  if (phase == Phase::Fixed) return t.kind == K::Fixed && Time::fixedStepCount() >= t.fixedTarget;
  if (t.kind == K::Fixed || Time::frameCount() < t.minFrame) return false;
  switch (t.kind) {
    case K::Frame: return true;
    case K::GameTime: return Time::timeTicks() >= t.deadline;
    case K::RealTime: return Time::realtimeTicks() >= t.deadline;
    case K::Until:
      try {
        if (!t.until) return true;
        auto cond = std::move(t.until);  // the condition may stop its own routine
        bool met = cond();
        // Put back only if still needed; a stopped task must not get its condition again.
        if (!met && !t.stopped) t.until = std::move(cond);
        return met;
      } catch (...) {
        Engine::Get().ReportException(std::current_exception(), "routine condition on '" + owner_->name + "'");
        Kill(t);
        return false;
      }
    case K::Fixed: return false;
  }
  return false;
}

void RoutineRunner::Tick(Phase phase) {
  ++depth_;
  // The size is read anew each round, so routines started during the tick are visited too, but a
  // wait they have just begun is not yet due.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.stopped || t.running) continue;
    // Checked again because the condition run by Ready may have stopped the task.
    if (Ready(t, phase) && !t.stopped) Advance(t);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
  if (depth_ != 0) return;
  std::erase_if(tasks_, [](const auto& t) { return t->stopped && !t->running; });
}

}  // namespace plat
