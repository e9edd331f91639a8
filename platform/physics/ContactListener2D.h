#pragma once
// Components that want contact callbacks also derive from this:
//   class BlockObject : public plat::Component, public plat::ContactListener2D { ... };
// Callbacks go to every component of the collider's object and, when the collider belongs
// to a body on another object, of the body's object, as long as that object is active.
#include "platform/engine/Vector2.h"

namespace plat {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a solid contact callback receives, seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other side's collider
  Collider2D* otherCollider = nullptr;  // the receiving side's own collider
  GameObject* gameObject = nullptr;     // the other collider's object
  Rigidbody2D* rigidbody = nullptr;     // the other side's body, may be null
  Vector2 point;                        // centre of the overlap (at contact begin)
};

class ContactListener2D {
 public:
  virtual ~ContactListener2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace plat
