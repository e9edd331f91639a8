/*
 * Keeps one process-wide clock in integer ticks, split into real, unscaled, game and fixed time.
 * BeginFrame passes a frame's real delta through the cap and then the time scale to get game time.
 * NextFixedStep lets fixed time catch up with game time one step per call, so it has to be
 * repeated after BeginFrame until it returns false. While the inFixed flag is set, deltaTime and
 * time answer with the fixed values instead of the frame's.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

struct Clock {
  Time::Ticks realTicks = 0;
  Time::Ticks unscaledTicks = 0;
  Time::Ticks gameTicks = 0;
  Time::Ticks fixedTicks = 0;
  Time::Ticks realDelta = 0;
  Time::Ticks gameDelta = 0;
  Time::Ticks fixedDelta = Time::kTicksPerSecond / 50;
  Time::Ticks maxDelta = Time::kTicksPerSecond / 3;
  int64_t fixedSteps = 0;
  float timeScale = 1;
  int frameCount = 0;
  int targetFrameRate = -1;
  bool inFixed = false;
  double scaleCarry = 0;  // sub-tick remainder of scaled time, so scaled sums do not drift
};

Clock& C() {
  static Clock c;
  return c;
}

}  // namespace

Time::Ticks Time::SecondsToTicks(double seconds) {
  // Written as a negated test so that NaN gives 0 as well, like zero and negative input.
  if (!(seconds > 0)) return 0;
  // 0.02f is about 0.0199999996: times 1e6 it rounds to 20000 microseconds, which makes 20,000,000
  // ticks, so fifty such steps fill a second exactly.
  return std::llround(seconds * 1e6) * 1000;
}

float Time::deltaTime() {
  const Clock& c = C();
  return float(TicksToSeconds(c.inFixed ? c.fixedDelta : c.gameDelta));
}
float Time::unscaledDeltaTime() { return float(TicksToSeconds(C().realDelta)); }
double Time::time() { return TicksToSeconds(C().inFixed ? C().fixedTicks : C().gameTicks); }
double Time::unscaledTime() { return TicksToSeconds(C().unscaledTicks); }
double Time::realtimeSinceStartup() { return TicksToSeconds(C().realTicks); }
double Time::fixedTime() { return TicksToSeconds(C().fixedTicks); }
float Time::timeScale() { return C().timeScale; }
// NaN and infinity become 0 too, which keeps the product in BeginFrame finite.
void Time::SetTimeScale(float s) { C().timeScale = (s > 0 && std::isfinite(s)) ? s : 0.0f; }
float Time::fixedDeltaTime() { return float(TicksToSeconds(C().fixedDelta)); }
// The floor of 1000 ticks keeps the step above zero; with a step of 0 NextFixedStep would go on
// returning true.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDelta = std::max<Ticks>(SecondsToTicks(seconds), 1000); }
float Time::maximumDeltaTime() { return float(TicksToSeconds(C().maxDelta)); }
void Time::SetMaximumDeltaTime(float seconds) { C().maxDelta = std::max<Ticks>(SecondsToTicks(seconds), 1000); }
int Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps > 0 ? fps : -1; }
bool Time::inFixedTimeStep() { return C().inFixed; }
Time::Ticks Time::timeTicks() { return C().gameTicks; }
Time::Ticks Time::unscaledTimeTicks() { return C().unscaledTicks; }
Time::Ticks Time::realtimeTicks() { return C().realTicks; }
Time::Ticks Time::fixedTimeTicks() { return C().fixedTicks; }
int64_t Time::fixedStepCount() { return C().fixedSteps; }

// A fresh Clock also puts the time scale, step length, delta cap and frame rate back to their
// defaults.
void Time::ResetClock() { C() = Clock{}; }

void Time::BeginFrame(Ticks realDelta) {
  Clock& c = C();
  realDelta = std::max<Ticks>(realDelta, 0);
  c.realTicks += realDelta;
  c.realDelta = realDelta;
  // Real time has already taken the full delta. With the default cap a 2 s hitch adds 2 s there
  // but a third of a second to unscaled time.
  Ticks clamped = std::min(realDelta, c.maxDelta);
  c.unscaledTicks += clamped;
  // Exact at scale 1 so that integer-tick waits stay frame-exact.
  if (c.timeScale == 1.0f) {
    c.gameDelta = clamped;
  } else {
    // At scale 0.5 a delta of 5 ticks gives 2.5, rounded to 3 with a carry of -0.5; the next 5
    // give 2.5 - 0.5 = 2, so 10 ticks sum to exactly 5.
    double scaled = double(clamped) * double(c.timeScale) + c.scaleCarry;
    c.gameDelta = Ticks(std::llround(scaled));
    c.scaleCarry = scaled - double(c.gameDelta);
  }
  c.gameTicks += c.gameDelta;
  ++c.frameCount;
}

void Time::PassRealtime(Ticks realDelta) { C().realTicks += std::max<Ticks>(realDelta, 0); }

bool Time::NextFixedStep() {
  Clock& c = C();
  // Tested before adding, so a step is not taken early. With 50 ms of game time and 20 ms steps,
  // fixed time stops at 40 ms and the other 10 ms wait for a later frame.
  if (c.fixedTicks + c.fixedDelta > c.gameTicks) return false;
  c.fixedTicks += c.fixedDelta;
  ++c.fixedSteps;
  return true;
}

void Time::SetInFixedStep(bool on) { C().inFixed = on; }

}  // namespace plat
