/*
 * Builds distance functions for basic shapes and combines them into new ones. A shape pairs a
 * closure, which gives the signed distance at a point, with a box around its inside. Operations
 * leave their operands alone and wrap copies of their closures in a new one, so a long chain of
 * them costs one nested call per step at each sample. The exact flag travels along and stays set
 * only while the operands involved have it.
 */
#include "platform/render/Sdf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace plat {

Sdf Sdf::Circle(Vector2 c, float r) {
  return {c.x - r, c.y - r, c.x + r, c.y + r, [c, r](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; }, true};
}

// The result is not marked exact, since the formula only approximates the distance; nearly equal
// radii become a true circle, which is.
Sdf Sdf::Ellipse(Vector2 c, float rx, float ry) {
  if (std::fabs(rx - ry) < 1e-4f) return Circle(c, rx);
  return {c.x - rx, c.y - ry, c.x + rx, c.y + ry, [c, rx, ry](float x, float y) {
            // Gradient-scaled implicit form: close to the true distance near the edge.
            float px = (x - c.x) / rx, py = (y - c.y) / ry;
            float k0 = std::hypot(px, py);
            float k1 = std::hypot(px / rx, py / ry);
            // At the centre the gradient vanishes and the quotient would be 0 / 0, so the depth
            // there is given directly as the smaller radius.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
          }};
}

Sdf Sdf::RoundRect(float x, float y, float w, float h, float radius) {
  // Limiting the radius to half the shorter side keeps hx and hy from going negative; a larger
  // radius gives fully round ends.
  float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  float cx = x + w * 0.5f, cy = y + h * 0.5f, hx = w * 0.5f - r, hy = h * 0.5f - r;
  return {x, y, x + w, y + h, [=](float px, float py) {
            float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The first term measures outside the inner box, the second inside it. For a 100x50
            // box with radius 10 the centre gives 0 - 15 - 10 = -25, the distance to the nearest
            // long side.
            return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
          }, true};
}

Sdf Sdf::Capsule(Vector2 a, Vector2 b, float r) {
  return {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
          [a, b, r](float x, float y) {
            float pax = x - a.x, pay = y - a.y, bax = b.x - a.x, bay = b.y - a.y;
            float len2 = bax * bax + bay * bay;
            // The nearest point on the segment, as a fraction from a to b. If both ends coincide,
            // 0 is used and the capsule becomes a circle.
            float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
            return std::hypot(pax - bax * h, pay - bay * h) - r;
          }, true};
}

Sdf Sdf::Polygon(std::vector<Vector2> pts) {
  // Too few points give an empty shape, which reports a huge distance everywhere.
  if (pts.size() < 3) return {};
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (const Vector2& p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Copies of the closure share one point list, so combining shapes does not duplicate it.
  auto shared = std::make_shared<const std::vector<Vector2>>(std::move(pts));
  return {x0, y0, x1, y1, [shared](float x, float y) {
            const auto& v = *shared;
            float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
            float s = 1.0f;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
              float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
              float wx = x - v[i].x, wy = y - v[i].y;
              float len2 = ex * ex + ey * ey;
              float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
              float bx = wx - ex * h, by = wy - ey * h;
              d = std::min(d, bx * bx + by * by);
              bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
              // Flips the sign whenever an edge crosses the horizontal ray from the point; an odd
              // number of crossings means inside. The half-open test on y counts a shared vertex
              // once.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          }, true};
}

Sdf Sdf::Star(Vector2 c, float outer, float inner, int points, float rotationDeg) {
  std::vector<Vector2> pts;
  // Outer and inner corners alternate, so the corner count is twice the number of tips, with at
  // least two tips.
  int n = std::max(points, 2) * 2;
  for (int i = 0; i < n; ++i) {
    double ang = (rotationDeg + 360.0 * i / n) * std::numbers::pi / 180.0;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + r * float(std::cos(ang)), c.y + r * float(std::sin(ang))});
  }
  return Polygon(std::move(pts));
}

Sdf Sdf::Ring(Vector2 c, float r, float thickness) {
  float h = thickness * 0.5f;
  return {c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h,
          [c, r, h](float x, float y) { return std::fabs(std::hypot(x - c.x, y - c.y) - r) - h; }, true};
}

Sdf Sdf::Grown(float by) const {
  Sdf s = *this;
  Fn f = fn_;
  s.minX -= by;
  s.minY -= by;
  s.maxX += by;
  s.maxY += by;
  // Subtracting a constant does not change how fast the distance varies, which is why the exact
  // flag may stay.
  s.fn_ = [f, by](float x, float y) { return f(x, y) - by; };
  return s;  // keeps exact_
}

Sdf Sdf::Moved(Vector2 by) const {
  Fn f = fn_;
  return {minX + by.x, minY + by.y, maxX + by.x, maxY + by.y, [f, by](float x, float y) { return f(x - by.x, y - by.y); },
          exact_};
}

// Positive angles turn clockwise on screen, because y points down. The box is rebuilt around the
// four turned corners and can be looser than the shape itself.
Sdf Sdf::Rotated(Vector2 p, float degrees) const {
  Fn f = fn_;
  double r = double(degrees) * std::numbers::pi / 180.0;
  float cs = float(std::cos(r)), sn = float(std::sin(r));
  // Bounding box of the rotated box corners.
  float xs[4] = {minX, maxX, maxX, minX}, ys[4] = {minY, minY, maxY, maxY};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 4; ++i) {
    float dx = xs[i] - p.x, dy = ys[i] - p.y;
    float rx = p.x + dx * cs - dy * sn, ry = p.y + dx * sn + dy * cs;
    x0 = std::min(x0, rx);
    y0 = std::min(y0, ry);
    x1 = std::max(x1, rx);
    y1 = std::max(y1, ry);
  }
  return {x0, y0, x1, y1, [f, p, cs, sn](float x, float y) {
            float dx = x - p.x, dy = y - p.y;
            // Turns the sample point back by the opposite angle and asks the unrotated shape.
            return f(p.x + dx * cs + dy * sn, p.y - dx * sn + dy * cs);
          }, exact_};
}

Sdf Sdf::Union(const Sdf& o) const {
  Fn f = fn_, g = o.fn_;
  return {std::min(minX, o.minX), std::min(minY, o.minY), std::max(maxX, o.maxX), std::max(maxY, o.maxY),
          [f, g](float x, float y) { return std::min(f(x, y), g(x, y)); }, exact_ && o.exact_};
}

// Cutting away can only shrink a shape, so the left operand's box still holds. The maximum of two
// distances changes no faster than either, so exact survives although the value may understate the
// real distance.
Sdf Sdf::Minus(const Sdf& o) const {
  Fn f = fn_, g = o.fn_;
  return {minX, minY, maxX, maxY, [f, g](float x, float y) { return std::max(f(x, y), -g(x, y)); }, exact_ && o.exact_};
}

// Shapes whose boxes do not meet produce a box with its minimum beyond its maximum.
Sdf Sdf::Intersect(const Sdf& o) const {
  Fn f = fn_, g = o.fn_;
  return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY),
          [f, g](float x, float y) { return std::max(f(x, y), g(x, y)); }, exact_ && o.exact_};
}

}  // namespace plat
