/*
 * Draws a square icon in two stages: shapes are rasterised into a tile, then a hero sprite is
 * blended over the finished pixels. Positions and sizes are fractions of the requested size, so
 * the proportions hold at any size. When no sprite is available, the tile and its floor are
 * returned without a hero.
 */
#include "tools/icon/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/render/HeroArt.h"
#include "platform/render/Raster.h"
#include "platform/render/Sdf.h"
#include "platform/render/SpriteLibrary.h"

namespace tools {
namespace {

// Source-over of `top` (straight alpha) scaled into the box at (x, y, w, h), bilinear.
void Compose(plat::RgbaImage& into, const plat::RgbaImage& top, float x, float y, float w, float h) {
  for (int py = std::max(0, int(y)); py < std::min(into.height(), int(std::ceil(y + h))); ++py) {
    for (int px = std::max(0, int(x)); px < std::min(into.width(), int(std::ceil(x + w))); ++px) {
      // Pixel centres lie at half coordinates, hence the half added before scaling and taken off
      // after. For a sprite drawn at twice its width, the first column gives u = 0.5 * 0.5 - 0.5 =
      // -0.25, which the clamps below turn into texel 0 with no share of its neighbour.
      float u = (px + 0.5f - x) / w * top.width() - 0.5f;
      float v = (py + 0.5f - y) / h * top.height() - 0.5f;
      int u0 = std::clamp(int(std::floor(u)), 0, top.width() - 1), v0 = std::clamp(int(std::floor(v)), 0, top.height() - 1);
      int u1 = std::min(u0 + 1, top.width() - 1), v1 = std::min(v0 + 1, top.height() - 1);
      float fu = std::clamp(u - u0, 0.f, 1.f), fv = std::clamp(v - v0, 0.f, 1.f);
      float src[4] = {0, 0, 0, 0};
      const uint8_t* c[4] = {top.At(u0, v0), top.At(u1, v0), top.At(u0, v1), top.At(u1, v1)};
      float wgt[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
      for (int k = 0; k < 4; ++k) {
        float a = c[k][3] / 255.f * wgt[k];
        // Weighting colour by alpha keeps the hidden colour of transparent texels from tinting the
        // sprite's edges.
        for (int ch = 0; ch < 3; ++ch) src[ch] += c[k][ch] / 255.f * a;  // premultiplied
        src[3] += a;
      }
      uint8_t* d = into.At(px, py);
      float da = d[3] / 255.f, oa = src[3] + da * (1 - src[3]);
      for (int ch = 0; ch < 3; ++ch) {
        float out = src[ch] + d[ch] / 255.f * da * (1 - src[3]);
        // The target holds straight alpha, so the blended colour is divided by the result's alpha;
        // where both layers are transparent the test avoids a division by zero.
        d[ch] = uint8_t(std::lround(std::clamp(oa > 0 ? out / oa : 0.f, 0.f, 1.f) * 255));
      }
      d[3] = uint8_t(std::lround(std::clamp(oa, 0.f, 1.f) * 255));
    }
  }
}

}  // namespace

plat::RgbaImage DrawAppIcon(int sizePx) {
  const float s = float(sizePx);
  plat::Raster tile(s, s);
  auto square = plat::Sdf::RoundRect(0.02f * s, 0.02f * s, 0.96f * s, 0.96f * s, 0.2f * s);
  tile.Fill(square, plat::Paint::Vertical(0, plat::Color(0.36f, 0.72f, 0.98f), s, plat::Color(0.72f, 0.9f, 1.f)));
  // The floor the hero stands on, with its darker base.
  tile.FillOnTop(plat::Sdf::RoundRect(0.14f * s, 0.74f * s, 0.72f * s, 0.1f * s, 0.03f * s), plat::Color(0.55f, 0.36f, 0.22f));
  // Starts at 0.82, just above the strip's lower edge at 0.84, so no gap can show between them.
  tile.FillOnTop(plat::Sdf::RoundRect(0.14f * s, 0.82f * s, 0.72f * s, 0.14f * s, 0.02f * s), plat::Color(0.42f, 0.27f, 0.17f));
  plat::RgbaImage icon = tile.ToImage();

  const plat::RgbaImage* hero = plat::SpriteLibrary::Get().Image(plat::HeroArt::KeyFor(0));
  if (hero && !hero->empty()) {
    float h = 0.62f * s, w = h * hero->width() / float(hero->height());
    // The sprite's bottom edge lands at 0.785, inside the floor strip that spans 0.74 to 0.84, and
    // its width follows from its own aspect ratio.
    Compose(icon, *hero, (s - w) / 2, 0.785f * s - h, w, h);
  }
  return icon;
}

}  // namespace tools
