/*
 * A pair of floats passed by value, with the arithmetic that 2D positions and directions need.
 * Binary operators build a new vector, while the compound ones change this one and return it for
 * chaining. Normalising and the distance-based helpers rest on magnitude.
 */
#pragma once

#include <cmath>

namespace plat {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  // Y grows upwards, as in the logical screen with its bottom-left origin.
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked here; normalized and MoveTowards test the length before they
  // divide.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Compares exactly, with no tolerance, so results that differ by one rounding step are unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Saves the root when lengths are just compared: (3,4) gives 25 here and 5 from magnitude.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {  // zero stays zero
    float m = magnitude();
    // Below this length the direction would be mostly rounding noise, so it counts as zero.
    return m > 1e-5f ? *this / m : Vector2{};
  }

  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {  // t clamped to [0,1]
    return LerpUnclamped(a, b, t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t);
  }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.magnitude();
    // Lands on the target itself instead of overshooting. From (0,0) to (3,4) with maxDelta 2 the
    // length is 5, and the step goes to (1.2,1.6).
    if (m <= maxDelta || m == 0) return target;
    return current + d / m * maxDelta;
  }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace plat
