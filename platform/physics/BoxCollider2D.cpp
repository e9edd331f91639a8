/*
 * Scales the local offset and size by the object's lossy scale to get a world box, with fabs
 * keeping min at or below max when the scale is negative.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace plat {

Bounds2D BoxCollider2D::bounds() const {
  const Transform* t = transform();
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  float cx = p.x + offset.x * s.x;
  float cy = p.y + offset.y * s.y;
  float hw = std::fabs(size.x * s.x) * 0.5f;
  float hh = std::fabs(size.y * s.y) * 0.5f;
  return {{cx - hw, cy - hh}, {cx + hw, cy + hh}};
}

}  // namespace plat
