#include "platform/anim/TweenDriver.h"

#include "platform/anim/TweenRunner.h"
#include "platform/engine/Engine.h"

namespace plat {

void TweenDriver::Awake() { hook_ = Engine::Get().AddPreFrameHook([] { TweenRunner::Update(); }); }

void TweenDriver::OnDestroy() {
  Engine::Get().RemoveHook(hook_);
  TweenRunner::Clear();
}

}  // namespace plat
