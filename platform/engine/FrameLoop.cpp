/*
 * Keeps the hooks of each frame phase sorted by priority and runs them, reporting what a hook
 * throws and going on with the next. While a phase runs, its entry list neither grows nor shrinks:
 * additions wait in a second list and removals only mark the entry. Run settles both once the pass
 * is over.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <exception>

#include "platform/engine/ErrorReporter.h"

namespace plat {

FrameHook& FrameHook::operator=(FrameHook&& o) noexcept {
  if (this != &o) {
    // Drops the hook held so far; clearing o.loop_ below then leaves a single owner, so the entry
    // is not removed when o goes.
    Reset();
    loop_ = o.loop_;
    id_ = o.id_;
    o.loop_ = nullptr;
  }
  return *this;
}

void FrameHook::Reset() {
  if (loop_) loop_->Remove(id_);
  loop_ = nullptr;
}

FrameHook FrameLoop::Add(FramePhase phase, std::function<void()> fn, int priority) {
  Phase& p = phases_[int(phase)];
  Entry e{nextId_++, priority, std::move(fn)};
  const uint64_t id = e.id;
  if (p.running) {
    // Growing entries now could move the very function that is running.
    p.added.push_back(std::move(e));
  } else {
    Insert(p, std::move(e));
  }
  return FrameHook(this, id);
}

void FrameLoop::Insert(Phase& p, Entry e) {
  // upper_bound lands after equal priorities: with -100, 0, 0 in the list, a new 0 goes to the end
  // and a new -200 to the front.
  auto at = std::upper_bound(p.entries.begin(), p.entries.end(), e.priority,
                             [](int prio, const Entry& x) { return prio < x.priority; });
  p.entries.insert(at, std::move(e));
}

void FrameLoop::Remove(uint64_t id) {
  for (Phase& p : phases_) {
    auto match = [id](const Entry& e) { return e.id == id; };
    std::erase_if(p.added, match);
    auto it = std::find_if(p.entries.begin(), p.entries.end(), match);
    if (it == p.entries.end()) continue;
    if (p.running) {
      it->dead = true;  // the pass skips it; the slot goes when the pass ends
      p.removed = true;
    } else {
      p.entries.erase(it);
    }
    return;
  }
}

void FrameLoop::Run(FramePhase phase) {
  Phase& p = phases_[int(phase)];
  if (p.entries.empty()) return;
  p.running = true;
  // By index: a hook may add or remove hooks, which touches only `added` and the fns.
  for (size_t i = 0; i < p.entries.size(); ++i) {
    if (p.entries[i].dead) continue;
    try {
      p.entries[i].fn();
    } catch (...) {
      errors_.ReportException(std::current_exception(), "frame hook");
    }
  }
  p.running = false;
  if (p.removed) {
    std::erase_if(p.entries, [](const Entry& e) { return e.dead; });
    p.removed = false;
  }
  std::vector<Entry> added;
  added.swap(p.added);
  for (Entry& e : added) Insert(p, std::move(e));
}

// nextId_ keeps counting, so a FrameHook that outlives the clear matches no later entry when it
// unregisters.
void FrameLoop::Clear() {
  for (Phase& p : phases_) {
    p.entries.clear();
    p.added.clear();
    p.removed = false;
  }
}

size_t FrameLoop::hookCount(FramePhase phase) const {
  const Phase& p = phases_[int(phase)];
  size_t n = p.added.size();
  for (const Entry& e : p.entries) n += !e.dead;
  return n;
}

}  // namespace plat
