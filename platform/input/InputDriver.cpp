/*
 * Ties pointer processing to the component's life: hooked in on Awake, unhooked on destruction
 * before the input state is reset.
 */
#include "platform/input/InputDriver.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace plat {

void InputDriver::Awake() {
  hook_ = Engine::Get().AddHook(FramePhase::BeginFrame, [] { Input::ProcessEvents(); }, FramePriority::kPointer);
}

void InputDriver::OnDestroy() {
  hook_.Reset();
  Input::Reset();
}

}  // namespace plat
