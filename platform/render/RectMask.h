#pragma once
// Clips what its object's children draw to the object's rectangle, and lets pointer hits
// through only inside it (a scrolling list is cut off at its viewport). Masks inside masks
// clip to the overlap of their rectangles.
#include "platform/engine/Component.h"
#include "platform/input/Rect.h"

namespace plat {

class GameObject;

class RectMask : public Component {
 public:
  // The masks' overlap above g (its ancestors', not g's own), in reference screen pixels;
  // false when no mask is above it.
  static bool ClipAbove(const GameObject* g, Rect& clip);
  // Whether a screen point survives every mask above g.
  static bool Passes(const GameObject* g, Vector2 screen);
  // The overlap of two rectangles (empty, not negative, when they miss each other).
  static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace plat
