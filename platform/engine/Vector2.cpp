/*
 * Works out length, direction and interpolation for 2D vectors; distance, normalising and stepping
 * build on magnitude, and Lerp clamps t before it calls LerpUnclamped.
 */
#include "platform/engine/Vector2.h"

#include <algorithm>
#include <cmath>

namespace plat {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
  float m = magnitude();
  return m > 1e-5f ? *this / m : Vector2{};
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float m = d.magnitude();
  // The zero test matters for a negative maxDelta, where the first test fails and d / m would
  // divide by zero.
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

}  // namespace plat
