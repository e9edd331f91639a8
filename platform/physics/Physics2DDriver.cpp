#include "platform/physics/Physics2DDriver.h"

#include "platform/physics/Physics2D.h"

namespace plat {

void Physics2DDriver::FixedUpdate() { Physics2D::Simulate(); }

}  // namespace plat
