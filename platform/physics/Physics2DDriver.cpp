/*
 * Subscribes the contact pass to the engine's FixedStep phase in Awake and lets go in OnDestroy.
 */
#include "platform/physics/Physics2DDriver.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"

namespace plat {

void Physics2DDriver::Awake() { hook_ = Engine::Get().AddHook(FramePhase::FixedStep, [] { Physics2D::Simulate(); }); }

void Physics2DDriver::OnDestroy() { hook_.Reset(); }

}  // namespace plat
