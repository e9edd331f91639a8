/*
 * Steps the engine by a fixed frame length, giving a background job a bounded chance to post
 * before the frame that would drain it.
 */
#include "platform/engine/HeadlessRunner.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace plat {

HeadlessRunner::HeadlessRunner(double step) : step_(step > 0 ? step : 1.0 / 60.0) {}

void HeadlessRunner::StepOnce() {
  if (backgroundWait_ > 0 && MainThread::workInFlight() > 0) MainThread::WaitForPost(backgroundWait_);
  // Frame boundaries from the frame index, not an accumulated sum: no drift.
  auto at = [this](int64_t k) { return Time::Ticks(std::llround(double(k) * step_ * double(Time::kTicksPerSecond))); };
  Engine::Get().StepTicks(at(frames_ + 1) - at(frames_));
  ++frames_;
}

void HeadlessRunner::RunFrames(int n) {
  for (int i = 0; i < n && !Engine::Get().quitRequested(); ++i) StepOnce();
}

void HeadlessRunner::RunSeconds(double seconds) { RunFrames(int(std::llround(seconds / step_))); }

bool HeadlessRunner::RunUntil(std::function<bool()> cond, double maxSeconds) {
  // The small subtraction absorbs rounding in the division: a quotient a hair above 6 still gives
  // 6 frames, while 6.5 gives 7. Zero or less runs no frame and leaves just the final check.
  int64_t maxFrames = std::llround(std::ceil(maxSeconds / step_ - 1e-9));
  for (int64_t i = 0; i < maxFrames; ++i) {
    if (cond()) return true;
    if (Engine::Get().quitRequested()) break;
    StepOnce();
  }
  return cond();
}

}  // namespace plat
