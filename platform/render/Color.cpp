/*
 * Converts between packed 8-bit channels and floats, clamping just on the way out, and shades
 * colours.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {
uint8_t To8(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color Color::Hex(uint32_t rgb, float alpha) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
}

Color Color::Rgba(uint32_t rgba) { return Hex(rgba >> 8, float(rgba & 0xff) / 255.0f); }

// At 1.18 a channel of 0.5 becomes 0.59, a step of 18% towards white; from k = 2 up the result is
// pure white. Below 1 it is a plain multiply.
Color Color::Scaled(float k) const {
  if (k >= 1) {  // towards white so bright colours still lighten
    float t = std::min(k - 1, 1.0f);
    return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
  }
  return {r * k, g * k, b * k, a};
}

uint8_t Color::R8() const { return To8(r); }
uint8_t Color::G8() const { return To8(g); }
uint8_t Color::B8() const { return To8(b); }
uint8_t Color::A8() const { return To8(a); }

}  // namespace plat
