#pragma once

#include <functional>

namespace plat {

// The main-thread dispatch queue. Any thread may Post; the engine drains the queue once
// per frame (after the pre-frame hooks, before the fixed steps), running the jobs in
// post order. A job posted while the queue is draining runs the next frame, so a post
// from the main thread never runs in the frame it was posted. Used by Task/Async, the
// HTTP client and the SDK to deliver callbacks on the main thread.
class MainThread {
 public:
  static void Post(std::function<void()> job);  // thread-safe
  // Runs job on the main thread once realtime (Time::realtimeSinceStartup) has advanced
  // by seconds; checked at each drain. Main thread only.
  static void PostAfter(double realSeconds, std::function<void()> job);
  static bool IsMainThread();  // the thread that created the engine / last called Step
  static size_t pendingCount();  // thread-safe

 private:
  friend class Engine;
  static void BindCurrentThread();
  static void Drain();  // main thread
  static void Clear();  // drops every job (Engine::Reset)
};

}  // namespace plat
