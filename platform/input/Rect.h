#pragma once
// A rectangle in screen pixels (origin bottom-left) or any other 2D space.
#include "platform/engine/Vector2.h"

namespace plat {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace plat
