#pragma once
#include "platform/physics/Collider2D.h"

namespace plat {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};  // in the object's local units

  Bounds2D bounds() const override;
};

}  // namespace plat
