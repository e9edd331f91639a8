#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace plat {

class Component;
class GameObject;

namespace detail {
// One started routine: the chain of frames from root to the innermost awaited child.
struct RoutineTask {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root, leaf;
  bool waiting = false;  // false: resume now
  WaitAwaiter::Kind kind = WaitAwaiter::Kind::Frame;
  int minFrame = 0;
  Time::Ticks deadline = 0;
  int64_t fixedTarget = 0;
  std::function<bool()> until;
  bool running = false;  // inside resume()
  bool stopped = false;  // frames destroyed or to be destroyed
};
}  // namespace detail

// The per-object owner of routine frames. Destroying the runner (its object)
// destroys every frame it holds.
class RoutineRunner {
 public:
  explicit RoutineRunner(GameObject* owner) : owner_(owner) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Routine r, Component* owner);  // runs it at once up to its first wait
  void Stop(RoutineHandle h);
  void StopAll();
  void StopOwnedBy(const Component* c);
  bool IsRunning(RoutineHandle h) const;
  int runningCount() const;
  GameObject* gameObject() const { return owner_; }

  enum class Phase { Frame, Fixed };
  void Tick(Phase phase);  // called by the engine

 private:
  friend class ObjectRegistry;
  void Advance(detail::RoutineTask& t);
  bool Ready(detail::RoutineTask& t, Phase phase);
  void Kill(detail::RoutineTask& t);  // destroys the frames unless they are running
  void Compact();

  GameObject* owner_;
  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  int depth_ = 0;
  bool registered_ = false;  // in the engine's list of runners with work
};

}  // namespace plat
