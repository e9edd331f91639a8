/*
 * Advances the game by one frame per Step, taking the clock, the hooks, the object passes and the
 * scene operations through a fixed order. Destroys and scene changes asked for during the frame
 * wait for EndOfFrame, so the passes before it work on objects that still exist. Pausing, quitting
 * and resetting go through the same object registry.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Scene.h"

namespace plat {

Engine& Engine::Get() {
  static Engine e;
  return e;
}

Engine::Engine() { MainThread::BindCurrentThread(); }

Engine::~Engine() = default;

void Engine::Step(double realDeltaSeconds) {
  // A negative delta counts as zero, and the rest is rounded to the nearest tick.
  StepTicks(Time::Ticks(std::llround(std::max(0.0, realDeltaSeconds) * double(Time::kTicksPerSecond))));
}

void Engine::StepTicks(Time::Ticks realDelta) {
  if (quitDone_) return;
  if (inFrame_) {
    ReportError("Engine::Step called from inside a frame");
    return;
  }
  MainThread::BindCurrentThread();
  if (paused_ && !runInBackground_) {
    Time::PassRealtime(realDelta);
    return;
  }
  inFrame_ = true;
  Time::BeginFrame(realDelta);
  loop_.Run(FramePhase::BeginFrame);
  MainThread::Drain();
  objects_.RunStarts();
  RunFixed();
  objects_.RunUpdate();
  objects_.RunRoutines(int(RoutineRunner::Phase::Frame));
  objects_.RunLate();
  EndOfFrame();
  inFrame_ = false;
}

void Engine::RunFixed() {
  while (Time::NextFixedStep()) {
    Time::SetInFixedStep(true);
    objects_.RunFixedUpdate();
    loop_.Run(FramePhase::FixedStep);
    objects_.RunRoutines(int(RoutineRunner::Phase::Fixed));
    Time::SetInFixedStep(false);
  }
}

void Engine::EndOfFrame() {
  objects_.MarkDelayedDue();
  // Destroy callbacks can ask for scene loads, and loads leave objects to destroy, so the two
  // alternate until no operation is pending. The limit of 16 rounds keeps scenes that keep loading
  // each other from holding the frame forever.
  for (int round = 0; round < 16; ++round) {
    objects_.FlushDestroys();
    if (!scenes_.opsPending()) break;
    scenes_.ApplyOps();
  }
  if (quitRequested_ && !quitDone_) DoQuit();
  loop_.Run(FramePhase::EndFrame);
  objects_.Collect();
  scenes_.Collect();
}

void Engine::Pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  objects_.NotifyPause(paused);
}

void Engine::Quit() {
  if (quitDone_) return;
  quitRequested_ = true;
  if (!inFrame_) DoQuit();
}

void Engine::DoQuit() {
  // Set first, so a Quit called from the callbacks below returns at once.
  quitDone_ = true;
  objects_.NotifyQuit();
  objects_.DestroyEverything();
}

void Engine::Reset() {
  if (inFrame_) throw std::logic_error("Engine::Reset inside a frame");
  // Objects go first because their last callbacks may still use hooks and scenes; jobs those
  // callbacks queue are dropped further down.
  objects_.Clear();
  loop_.Clear();
  scenes_.Clear();
  paused_ = quitRequested_ = quitDone_ = false;
  runInBackground_ = true;
  MainThread::Clear();
  Time::ResetClock();
}

}  // namespace plat
