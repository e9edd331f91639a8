#include "platform/input/InputDriver.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace plat {

void InputDriver::Awake() { hook_ = Engine::Get().AddPreFrameHook([] { Input::ProcessEvents(); }); }

void InputDriver::OnDestroy() {
  Engine::Get().RemoveHook(hook_);
  Input::Reset();
}

}  // namespace plat
