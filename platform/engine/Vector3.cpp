/*
 * Does the same length, direction and interpolation work for three components, with z counting
 * fully in each result.
 */
#include "platform/engine/Vector3.h"

#include <algorithm>
#include <cmath>

namespace plat {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
  float m = magnitude();
  // A vector no longer than 1e-5 gives zero, which also keeps the division away from a zero
  // length.
  return m > 1e-5f ? *this / m : Vector3{};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning target itself avoids the rounding of the last step, so a caller can test arrival
  // with ==.
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

}  // namespace plat
