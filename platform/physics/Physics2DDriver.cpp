#include "platform/physics/Physics2DDriver.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"

namespace plat {

void Physics2DDriver::Awake() { hook_ = Engine::Get().AddFixedStepHook([] { Physics2D::Simulate(); }); }

void Physics2DDriver::OnDestroy() {
  if (hook_ != 0) Engine::Get().RemoveHook(hook_);
  hook_ = 0;
}

}  // namespace plat
