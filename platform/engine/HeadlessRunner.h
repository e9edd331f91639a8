#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Time.h"

namespace plat {

// Drives Engine::Step with a fixed real step, as fast as it can (no sleeping). Frame k of
// the runner ends at exactly round(k * step) ticks, so 60 frames of 1/60 s make 1 s.
// Background work announced through MainThread::BeginWork is waited for (bounded), so
// results of worker threads arrive one frame after they are ready rather than after
// however many instant frames ran meanwhile.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(double step = 1.0 / 60.0);
  void RunFrames(int n);
  // Runs round(seconds / step) frames: seconds of runner (real) time, which is game
  // time at time scale 1.
  void RunSeconds(double seconds);
  // Checks cond before each frame; stops when it holds, when maxSeconds of runner time
  // have passed, or when the engine quits. Returns cond() at the end.
  bool RunUntil(std::function<bool()> cond, double maxSeconds);
  int64_t framesRun() const { return frames_; }
  // Before each frame, while background work (MainThread::BeginWork) is in flight and
  // nothing is queued, wait up to this much real time for it (default 1 s; 0: never wait).
  void SetBackgroundWait(double realSeconds) { backgroundWait_ = realSeconds; }
  double step() const { return step_; }

 private:
  void StepOnce();
  double step_;
  int64_t frames_ = 0;
  double backgroundWait_ = 1.0;
};

}  // namespace plat
