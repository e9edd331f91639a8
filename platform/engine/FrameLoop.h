#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

class ErrorReporter;
class FrameLoop;

// The points of a frame where subsystems plug in, in frame order. The engine's own passes run
// between them: main-thread jobs, Start and the fixed steps after BeginFrame; FixedUpdate before
// each FixedStep and WaitFixedUpdate routines after it; Update, routines, LateUpdate, destroys
// and scene loads before EndFrame.
enum class FramePhase : uint8_t {
  BeginFrame,  // after the clock advances
  FixedStep,   // in every fixed step of the frame (0..n)
  EndFrame,    // after the destroys and scene loads, before the dead are freed
};
inline constexpr int kFramePhaseCount = 3;

// Where two hooks share a phase the lower priority runs first; equal ones run in the order they
// were added.
struct FramePriority {
  static constexpr int kNetwork = -300;      // replies land before anything reads them
  static constexpr int kTweens = -200;
  static constexpr int kInputSource = -150;  // scripted input standing in for the device
  static constexpr int kPointer = -100;      // works off the pointer events queued so far
  static constexpr int kStorage = -100;      // EndFrame: saves of the frame before the scripts
  // Drivers and scripts that react to the frame; pointer events they inject are worked off the
  // next frame, as a finger's would be.
  static constexpr int kDefault = 0;
};

// A registration in the frame loop; it unregisters itself when it goes. Movable, not copyable.
// Harmless after Engine::Reset, which forgets every hook.
class [[nodiscard]] FrameHook {
 public:
  FrameHook() = default;
  FrameHook(FrameHook&& o) noexcept : loop_(o.loop_), id_(o.id_) { o.loop_ = nullptr; }
  FrameHook& operator=(FrameHook&& o) noexcept;
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;
  ~FrameHook() { Reset(); }
  void Reset();  // unregisters now
  explicit operator bool() const { return loop_ != nullptr; }

 private:
  friend class FrameLoop;
  FrameHook(FrameLoop* loop, uint64_t id) : loop_(loop), id_(id) {}
  FrameLoop* loop_ = nullptr;
  uint64_t id_ = 0;
};

// The hooks of each phase, by priority. A hook added while its phase runs runs from the phase's
// next run (the next fixed step, or the next frame); one removed while it runs is skipped.
class FrameLoop {
 public:
  explicit FrameLoop(ErrorReporter& errors) : errors_(errors) {}
  FrameHook Add(FramePhase phase, std::function<void()> fn, int priority = FramePriority::kDefault);
  void Run(FramePhase phase);
  void Clear();
  size_t hookCount(FramePhase phase) const;

 private:
  friend class FrameHook;
  struct Entry {
    uint64_t id;
    int priority;
    std::function<void()> fn;
    bool dead = false;  // removed while its phase runs (the fn may be the one running)
  };
  struct Phase {
    std::vector<Entry> entries;  // by priority, then by id
    std::vector<Entry> added;    // while running
    bool running = false;
    bool removed = false;        // some entry is dead
  };
  void Insert(Phase& p, Entry e);
  void Remove(uint64_t id);

  ErrorReporter& errors_;
  Phase phases_[kFramePhaseCount];
  uint64_t nextId_ = 1;
};

}  // namespace plat
