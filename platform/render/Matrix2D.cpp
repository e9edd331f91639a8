/*
 * Builds, combines and inverts 2D affine maps. (a, b) and (c, d) are the images of the x and y
 * axes and (tx, ty) that of the origin, which is why scale and angle can be read back from the
 * columns.
 */
#include "platform/render/Matrix2D.h"

#include <cmath>
#include <numbers>

namespace plat {

Matrix2D Matrix2D::Rotate(float degrees) {
  if (degrees == 0) return {};
  double r = double(degrees) * std::numbers::pi / 180.0;
  float cs = float(std::cos(r)), sn = float(std::sin(r));
  return {cs, sn, -sn, cs, 0, 0};
}

// Applied right to left: scale along the unturned axes, then rotate, then move.
Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) { return Translate(t) * Rotate(degrees) * Scale(s); }

Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Matrix2D::Invert(Matrix2D& out) const {
  float det = a * d - b * c;
  // The limit is absolute, so a uniform scale below about 1e-6 already counts as singular; `out`
  // is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  // `out` must be another matrix than this one, whose fields are still read after the first
  // writes.
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

float Matrix2D::ScaleX() const { return std::sqrt(a * a + b * b); }
float Matrix2D::ScaleY() const { return std::sqrt(c * c + d * d); }
float Matrix2D::RotationDegrees() const { return float(std::atan2(b, a) * 180.0 / std::numbers::pi); }

}  // namespace plat
