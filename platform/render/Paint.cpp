/*
 * Builds gradient paints and finds the colour at a point by blending c0_ into c1_, by progress
 * from p0_ to p1_ or by distance from p0_.
 */
#include "platform/render/Paint.h"

#include <cmath>

namespace plat {

Paint Paint::Linear(Vector2 from, Color c0, Vector2 to, Color c1) {
  Paint p(c0);
  p.kind_ = Kind::Linear;
  p.c1_ = c1;
  p.p0_ = from;
  p.p1_ = to;
  return p;
}

Paint Paint::Radial(Vector2 center, float radius, Color inner, Color outer) {
  Paint p(inner);
  p.kind_ = Kind::Radial;
  p.c1_ = outer;
  p.p0_ = center;
  // At divides by the radius, so zero or less becomes 1.
  p.radius_ = radius > 0 ? radius : 1;
  return p;
}

Color Paint::At(float x, float y) const {
  switch (kind_) {
    case Kind::Solid:
      return c0_;
    case Kind::Linear: {
      float dx = p1_.x - p0_.x, dy = p1_.y - p0_.y;
      float len2 = dx * dx + dy * dy;
      // Projection onto the gradient line: from y 12 to 68, y 40 gives 28 * 56 / 3136 = 0.5.
      // Coinciding end points give the first colour.
      float t = len2 > 0 ? ((x - p0_.x) * dx + (y - p0_.y) * dy) / len2 : 0;
      return Color::Lerp(c0_, c1_, t);
    }
    case Kind::Radial:
      return Color::Lerp(c0_, c1_, std::hypot(x - p0_.x, y - p0_.y) / radius_);
  }
  return c0_;
}

}  // namespace plat
