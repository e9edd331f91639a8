/*
 * Extends the 2D vector type by z and converts between the two, so that 2D code can use the same
 * transforms. Widening from Vector2 happens silently with z = 0, while narrowing must be asked
 * for. The operators work component by component, and the distance helpers build on magnitude over
 * all three axes.
 */
#pragma once

#include <cmath>

#include "platform/engine/Vector2.h"

namespace plat {

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // With z left out, {x, y} makes a point in the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // implicit, as 2D code expects
  // Explicit because z is lost: (1,2,3) becomes (1,2), and converting back gives (1,2,0).
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact comparison that includes z, so two points alike on screen but at different depths are
  // unequal.
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Depth counts here: (2,3,6) gives 49, a length of 7. Take xy() first for a distance in the
  // plane.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {  // zero stays zero
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Multiplies axis by axis: (2,3,1) and (4,5,6) give (8,15,6). Transform uses it to apply a scale
  // to a point and to combine nested scales.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {  // t clamped to [0,1]
    // Values past the ends are held there, so t = 1.5 counts as 1; NaN fails both comparisons and
    // passes through.
    return LerpUnclamped(a, b, t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t);
  }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    // With t outside 0..1 this extrapolates: from 10 to 20, t = 1.5 gives 25.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // From the origin to (2,3,6) the length is 7, so a maxDelta of 7 or more arrives, while 3.5
    // stops halfway at (1,1.5,3).
    if (m <= maxDelta || m == 0) return target;
    return current + d / m * maxDelta;
  }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace plat
