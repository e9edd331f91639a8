#pragma once

#include <cstdint>

namespace plat {

// The engine clock. Everything is counted in integer nanosecond ticks so that a
// wait of 2 s at 60 fps ends on frame 120 exactly, never one frame late from
// float drift. Seconds given as float are rounded to whole microseconds first
// (0.6f is 0.600000024 s; rounding makes it 0.6 s).
class Time {
 public:
  using Ticks = int64_t;
  static constexpr Ticks kTicksPerSecond = 1'000'000'000;
  static Ticks SecondsToTicks(double seconds);  // rounded to whole microseconds
  static double TicksToSeconds(Ticks t) { return double(t) / double(kTicksPerSecond); }

  // Scaled, clamped to maximumDeltaTime; inside FixedUpdate this is fixedDeltaTime.
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();                  // game time at the start of this frame (scaled)
  static double unscaledTime();
  static double realtimeSinceStartup();  // sum of the real deltas given to Engine::Step
  static double fixedTime();             // game time of the last fixed step
  static float timeScale();
  static void SetTimeScale(float s);     // negative values are taken as 0
  static float fixedDeltaTime();         // default 0.02 s (50 fixed steps per second)
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();       // default 1/3 s: a long hitch does not run ages of fixed steps
  static void SetMaximumDeltaTime(float seconds);
  static int frameCount();               // 0 before the first Step, then 1, 2, ...
  static int targetFrameRate();          // -1: unlimited (the window front end reads this)
  static void SetTargetFrameRate(int fps);
  static bool inFixedTimeStep();

  static Ticks timeTicks();
  static Ticks unscaledTimeTicks();
  static Ticks realtimeTicks();
  static Ticks fixedTimeTicks();
  static int64_t fixedStepCount();

 private:
  friend class Engine;
  static void ResetClock();
  // Starts a frame; returns the game delta ticks of the frame.
  static void BeginFrame(Ticks realDelta);
  // Real time passes while the app is stopped in the background; no frame, no game time.
  static void PassRealtime(Ticks realDelta);
  static bool NextFixedStep();  // advances fixed time when a step is due
  static void SetInFixedStep(bool on);
};

}  // namespace plat
