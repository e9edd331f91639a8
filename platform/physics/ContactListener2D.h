#pragma once
// Components that want contact callbacks also derive from this:
//   class BlockObject : public plat::Component, public plat::ContactListener2D { ... };
// Callbacks go to every component of the collider's object and, when the collider belongs
// to a body on another object, of the body's object, as long as that object is active.
#include "platform/physics/Collision2D.h"

namespace plat {

class ContactListener2D {
 public:
  virtual ~ContactListener2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace plat
