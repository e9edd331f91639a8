#pragma once
// What a solid contact callback receives, seen from the receiving side.
#include "platform/engine/Vector2.h"

namespace plat {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  Collider2D* collider = nullptr;       // the other side's collider
  Collider2D* otherCollider = nullptr;  // the receiving side's own collider
  GameObject* gameObject = nullptr;     // the other collider's object
  Rigidbody2D* rigidbody = nullptr;     // the other side's body, may be null
  Vector2 point;                        // centre of the overlap (at contact begin)
};

}  // namespace plat
