#pragma once
// Signed distance shapes for the software rasteriser: negative inside, in design units,
// y pointing down. Each carries a bounding box so painting only visits nearby pixels.
#include <functional>
#include <vector>

#include "platform/engine/Vector2.h"

namespace plat {

class Sdf {
 public:
  using Fn = std::function<float(float x, float y)>;

  Sdf() = default;
  // exact: fn is a true distance (it changes no faster than the point moves), so a painter
  // may skip the pixels a distance sample proves to be all outside or all inside.
  Sdf(float minX, float minY, float maxX, float maxY, Fn fn, bool exact = false)
      : minX(minX), minY(minY), maxX(maxX), maxY(maxY), fn_(std::move(fn)), exact_(exact) {}

  float operator()(float x, float y) const { return fn_ ? fn_(x, y) : 1e9f; }
  explicit operator bool() const { return bool(fn_); }
  bool exact() const { return exact_; }

  static Sdf Circle(Vector2 c, float r);
  static Sdf Ellipse(Vector2 c, float rx, float ry);
  static Sdf RoundRect(float x, float y, float w, float h, float radius);
  static Sdf Capsule(Vector2 a, Vector2 b, float r);     // a thick line with round ends
  static Sdf Polygon(std::vector<Vector2> points);        // any simple polygon
  static Sdf Star(Vector2 c, float outer, float inner, int points, float rotationDeg = -90);
  static Sdf Ring(Vector2 c, float r, float thickness);

  Sdf Grown(float by) const;                 // rounder and bigger (negative: smaller)
  Sdf Moved(Vector2 by) const;
  Sdf Rotated(Vector2 pivot, float degrees) const;
  Sdf Union(const Sdf& o) const;
  Sdf Minus(const Sdf& o) const;
  Sdf Intersect(const Sdf& o) const;

  float minX = 0, minY = 0, maxX = 0, maxY = 0;

 private:
  Fn fn_;
  bool exact_ = false;
};

}  // namespace plat
