#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ErrorReporter.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ObjectRegistry.h"
#include "platform/engine/SceneStack.h"
#include "platform/engine/Time.h"

namespace plat {

class Component;

// The frame: the object registry, the scene stack and the hooks of the frame loop, driven in a
// fixed order. The window front end and the headless runner both call Step().
// Order inside one Step:
//   clock -> BeginFrame hooks -> main-thread queue -> pending Start -> fixed steps
//   (FixedUpdate, FixedStep hooks, then WaitFixedUpdate routines; 0..n per frame) -> Update -> routines
//   -> LateUpdate -> delayed/deferred destroys and scene loads -> EndFrame hooks.
// Objects and components added during a phase are not visited by that phase; their
// Start runs before their first Update.
class Engine {
 public:
  static Engine& Get();

  void Step(double realDeltaSeconds);
  void StepTicks(Time::Ticks realDelta);
  bool inFrame() const { return inFrame_; }

  // Plugs fn into a phase of every frame until the handle goes.
  FrameHook AddHook(FramePhase phase, std::function<void()> fn, int priority = FramePriority::kDefault) {
    return loop_.Add(phase, std::move(fn), priority);
  }

  void Pause(bool paused);  // OnApplicationPause(paused) on every awake component, once per change
  bool paused() const { return paused_; }
  // false: while paused (the app in the background) Step runs no frame: game time, fixed
  // steps, updates, routines and tweens stand still and main-thread jobs wait; only real time
  // passes, so real-time waits resume on the first frame back once their deadline is due.
  void SetRunInBackground(bool run) { runInBackground_ = run; }
  bool runInBackground() const { return runInBackground_; }
  // OnApplicationQuit on every component, then destroys every object; later Steps do
  // nothing. Called inside a frame it takes effect at the end of that frame.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // For tests: destroys every object (OnDisable/OnDestroy run), forgets scenes, builders,
  // listeners, hooks, queued main-thread jobs and resets the clock. Not inside a frame.
  // PlatformHost::ResetAll calls it before it puts the platform's services back.
  void Reset();

  // Errors escaping callbacks, routines and main-thread jobs end up here; the default
  // handler writes to stderr. The app points it at its log.
  using ErrorHandler = ErrorReporter::Handler;
  void SetErrorHandler(ErrorHandler h) { errors_.SetHandler(std::move(h)); }
  void ReportError(std::string_view message) const { errors_.Report(message); }
  void ReportException(std::exception_ptr e, std::string_view where) const { errors_.ReportException(e, where); }

  size_t objectCount() const { return objects_.objectCount(); }
  const std::vector<Component*>& components() const { return objects_.components(); }  // creation order

  // The parts, for the engine's own classes (their mutating calls are private to those).
  ObjectRegistry& registry() { return objects_; }
  SceneStack& scenes() { return scenes_; }

 private:
  Engine();
  ~Engine();

  void RunFixed();
  void EndOfFrame();
  void DoQuit();

  // Declared before the objects: components may drop their hooks and report as they go.
  ErrorReporter errors_;
  FrameLoop loop_{errors_};
  SceneStack scenes_{errors_, objects_};
  ObjectRegistry objects_{errors_, scenes_};
  bool inFrame_ = false;
  bool paused_ = false;
  bool runInBackground_ = true;
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

}  // namespace plat
