#pragma once
// How a shape is coloured: one colour, a linear or a radial gradient (design units).
#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {

class Paint {
 public:
  enum class Kind { Solid, Linear, Radial };

  Paint(Color c = Color::white()) : c0_(c), c1_(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(Vector2 from, Color c0, Vector2 to, Color c1);
  static Paint Vertical(float top, Color c0, float bottom, Color c1) { return Linear({0, top}, c0, {0, bottom}, c1); }
  static Paint Radial(Vector2 center, float radius, Color inner, Color outer);

  Color At(float x, float y) const;
  // The colour does not depend on x (one colour, or a vertical gradient): one per row will do.
  bool sameAlongRows() const { return kind_ == Kind::Solid || (kind_ == Kind::Linear && p1_.x == p0_.x); }

 private:
  Kind kind_ = Kind::Solid;
  Color c0_, c1_;
  Vector2 p0_, p1_;
  float radius_ = 1;
};

}  // namespace plat
