/*
 * Keeps the tween runner stepping while this component exists: Awake stores the frame hook, and
 * OnDestroy releases it before dropping the tweens.
 */
#include "platform/anim/TweenDriver.h"

#include "platform/anim/TweenRunner.h"
#include "platform/engine/Engine.h"

namespace plat {

void TweenDriver::Awake() {
  hook_ = Engine::Get().AddHook(FramePhase::BeginFrame, [] { TweenRunner::Update(); }, FramePriority::kTweens);
}

void TweenDriver::OnDestroy() {
  hook_.Reset();
  TweenRunner::Clear();
}

}  // namespace plat
