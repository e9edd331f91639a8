/*
 * Enters the body in the Physics2D registry on enable and withdraws it on disable.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Physics2D.h"

namespace plat {

void Rigidbody2D::OnEnable() { Physics2D::RegisterBody(this); }
void Rigidbody2D::OnDisable() { Physics2D::UnregisterBody(this); }

}  // namespace plat
