#pragma once
// Marks an object tree as a body: colliders on it and below it move with it. Contacts are
// only reported for pairs where at least one side belongs to an enabled non-static body, and
// never between colliders of the same body. There is no dynamics: bodies are moved by code.
#include "platform/engine/Component.h"
#include "platform/physics/Physics2D.h"

namespace plat {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;

  bool isStatic() const { return bodyType == RigidbodyType2D::Static; }

  void OnEnable() override { Physics2D::RegisterBody(this); }
  void OnDisable() override { Physics2D::UnregisterBody(this); }
};

}  // namespace plat
