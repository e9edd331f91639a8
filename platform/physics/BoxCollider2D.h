/*
 * Computes a box purely from the position and scale passed in, so a caller can supply values it
 * has already worked out.
 */
#pragma once
#include <cmath>

#include "platform/physics/Collider2D.h"

namespace plat {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};  // in the object's local units

  Bounds2D BoxAt(Vector3 p, Vector3 s) const override {
    float cx = p.x + offset.x * s.x;
    float cy = p.y + offset.y * s.y;
    // Size 1 at scale -2 gives half-width 1, not -1.
    float hw = std::fabs(size.x * s.x) * 0.5f;
    float hh = std::fabs(size.y * s.y) * 0.5f;
    return {{cx - hw, cy - hh}, {cx + hw, cy + hh}};
  }
};

}  // namespace plat
