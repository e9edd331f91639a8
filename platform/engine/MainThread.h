#pragma once

#include <functional>

namespace plat {

// The main-thread dispatch queue. Any thread may Post; the engine drains the queue once
// per frame (after the BeginFrame hooks, before the fixed steps), running the jobs in
// post order. A job posted while the queue is draining runs the next frame, so a post
// from the main thread never runs in the frame it was posted. Used by the HTTP client and
// the SDK to deliver callbacks on the main thread.
class MainThread {
 public:
  static void Post(std::function<void()> job);  // thread-safe
  // Runs job on the main thread once realtime (Time::realtimeSinceStartup) has advanced
  // by seconds; checked at each drain. Main thread only.
  static void PostAfter(double realSeconds, std::function<void()> job);
  static bool IsMainThread();  // the thread that created the engine / last called Step
  static size_t pendingCount();  // thread-safe

  // Background work that will Post its result (the HTTP client does this). The headless runner waits for such work instead of racing ahead
  // of it, so a result arrives the frame after it is ready, however fast frames run.
  static void BeginWork();  // thread-safe
  static void EndWork();    // thread-safe; call after the Post of the result
  static int workInFlight();
  // Blocks until a job is queued, no work is in flight, or maxRealSeconds pass.
  // Returns true when a job is queued.
  static bool WaitForPost(double maxRealSeconds);

 private:
  friend class Engine;
  static void BindCurrentThread();
  static void Drain();  // main thread
  static void Clear();  // drops every job (Engine::Reset)
};

}  // namespace plat
