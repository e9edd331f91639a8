/*
 * Stores the anchors of a path and samples it by picking the segment for t, building that
 * segment's four control points and passing them to Bezier. Handles are scaled but not rotated
 * with the object, while anchor positions are used as they are.
 */
#include "platform/anim/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace plat {

// The returned reference is valid only until anchors next grows.
SplineAnchor& Spline::AddAnchor(Vector3 worldPosition) {
  anchors.push_back({worldPosition, {}, {}});
  return anchors.back();
}

void Spline::SetHandleIn(int anchor, Vector3 local, bool mirrored) {
  if (anchor < 0 || anchor >= int(anchors.size())) return;
  anchors[size_t(anchor)].handleIn = local;
  if (mirrored) anchors[size_t(anchor)].handleOut = -local;
}

void Spline::SetHandleOut(int anchor, Vector3 local, bool mirrored) {
  if (anchor < 0 || anchor >= int(anchors.size())) return;
  anchors[size_t(anchor)].handleOut = local;
  if (mirrored) anchors[size_t(anchor)].handleIn = -local;
}

// The ends return p0 and p3 untouched by rounding. At t = 0.5 the weights are 1/8, 3/8, 3/8 and
// 1/8.
Vector3 Spline::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, double t) {
  if (t <= 0) return p0;
  if (t >= 1) return p3;
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {float(a * p0.x + b * p1.x + c * p2.x + d * p3.x), float(a * p0.y + b * p1.y + c * p2.y + d * p3.y),
          float(a * p0.z + b * p1.z + c * p2.z + d * p3.z)};
}

Vector3 Spline::Evaluate(double t) const {
  if (anchors.empty()) return transform()->position();
  if (anchors.size() == 1 || t <= 0) return anchors.front().position;
  if (t >= 1) return anchors.back().position;
  const size_t segments = anchors.size() - 1;
  double scaled = t * double(segments);
  // Four anchors make three segments, so t = 0.5 gives 1.5: segment 1, halfway. The cap keeps i +
  // 1 a valid index should the product round up.
  size_t i = std::min(size_t(scaled), segments - 1);
  double local = scaled - double(i);
  Vector3 s = transform()->lossyScale();
  const SplineAnchor& a = anchors[i];
  const SplineAnchor& b = anchors[i + 1];
  return Bezier(a.position, a.position + Vector3::Scale(a.handleOut, s), b.position + Vector3::Scale(b.handleIn, s),
                b.position, local);
}

}  // namespace plat
