#pragma once
// An axis-aligned box in world units.
#include "platform/engine/Vector2.h"

namespace plat {

struct Bounds2D {
  Vector2 min, max;

  constexpr Vector2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  constexpr Vector2 size() const { return {max.x - min.x, max.y - min.y}; }
  // Edges count as inside, so a tap on the border still hits.
  constexpr bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // Open intervals: boxes that only share an edge are not in contact.
  constexpr bool Overlaps(const Bounds2D& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

}  // namespace plat
