#pragma once
// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include "platform/engine/Vector2.h"

namespace plat {

struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Matrix2D Rotate(float degrees);
  static Matrix2D TRS(Vector2 t, float degrees, Vector2 s);

  Matrix2D operator*(const Matrix2D& o) const;  // this after o
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  bool Invert(Matrix2D& out) const;  // false when singular
  float ScaleX() const;              // length of the mapped x axis
  float ScaleY() const;
  float RotationDegrees() const;     // angle of the mapped x axis
};

}  // namespace plat
