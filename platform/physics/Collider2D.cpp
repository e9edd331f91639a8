/*
 * Connects a collider to Physics2D: construction takes an id, enabling and disabling enter and
 * leave the world, and body and bounds queries are answered there from current transforms.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace plat {
Collider2D::Collider2D() : id_(Physics2D::NextColliderId()) {}

Rigidbody2D* Collider2D::attachedRigidbody() const { return Physics2D::BodyOf(this); }

Bounds2D Collider2D::bounds() const { return Physics2D::BoundsOf(this); }

const std::string& Collider2D::tag() const { return gameObject()->tag; }

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

}  // namespace plat
