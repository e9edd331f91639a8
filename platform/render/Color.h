#pragma once
// RGBA colour with float channels in [0, 1] (straight alpha).
#include <cstdint>

namespace plat {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  // 0xRRGGBB (opaque) or, with alpha, Rgba(0xRRGGBBAA).
  static Color Hex(uint32_t rgb, float alpha = 1);
  static Color Rgba(uint32_t rgba);
  static constexpr Color Lerp(Color a, Color b, float t) {  // t clamped; inline: painters call it per pixel
    t = t < 0 ? 0.0f : t > 1 ? 1.0f : t;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color Scaled(float k) const;                    // brighter (k > 1) or darker, alpha kept
  uint8_t R8() const;
  uint8_t G8() const;
  uint8_t B8() const;
  uint8_t A8() const;
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace plat
