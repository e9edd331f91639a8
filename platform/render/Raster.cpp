#include "platform/render/Raster.h"

#include <algorithm>
#include <cmath>

namespace plat {

Raster::Raster(float widthUnits, float heightUnits, float pxPerUnit)
    : w_(widthUnits), h_(heightUnits), scale_(pxPerUnit > 0 ? pxPerUnit : 1),
      pw_(std::max(1, int(std::ceil(widthUnits * scale_)))), ph_(std::max(1, int(std::ceil(heightUnits * scale_)))),
      px_(size_t(pw_) * size_t(ph_) * 4, 0.0f) {}

template <class Coverage>
void Raster::Paint_(const Sdf& shape, const Paint& paint, float grow, Coverage cover, bool onTop, float zeroFrom, float oneTo) {
  if (!shape) return;
  int x0 = std::max(0, int(std::floor((shape.minX - grow) * scale_)) - 1);
  int y0 = std::max(0, int(std::floor((shape.minY - grow) * scale_)) - 1);
  int x1 = std::min(pw_, int(std::ceil((shape.maxX + grow) * scale_)) + 1);
  int y1 = std::min(ph_, int(std::ceil((shape.maxY + grow) * scale_)) + 1);
  const float inv = 1.0f / scale_;
  // With a true distance, one sample far from the edge tells about its neighbours: a pixel
  // further than its distance moves the sample by at most one pixel per pixel (a pixel of
  // margin for rounding). Those are skipped outside (cover 0 from zeroFrom) and taken as fully
  // covered inside (cover 1 up to oneTo).
  const bool skips = shape.exact();
  const bool rows = paint.sameAlongRows();
  for (int py = y0; py < y1; ++py) {
    const float uy = (float(py) + 0.5f) * inv;
    const Color rowColor = rows ? paint.At((float(x0) + 0.5f) * inv, uy) : Color();
    int inside = 0;  // pixels still known to be fully covered
    for (int px = x0; px < x1; ++px) {
      float ux = (float(px) + 0.5f) * inv;
      float a;
      if (inside > 0) {
        --inside;
        a = 1;
      } else {
        const float dpx = shape(ux, uy) * scale_;
        if (skips && dpx >= zeroFrom + 1) {
          px += int(std::min(dpx - zeroFrom - 1, float(x1 - px)));
          continue;
        }
        if (skips && dpx <= oneTo - 1) inside = int(std::min(oneTo - 1 - dpx, float(x1 - px)));
        a = cover(dpx);
      }
      if (a <= 0) continue;
      float* d = &px_[(size_t(py) * size_t(pw_) + size_t(px)) * 4];
      if (onTop) a *= d[3];
      Color c = rows ? rowColor : paint.At(ux, uy);
      float sa = c.a * a;
      if (sa <= 0) continue;
      float k = 1.0f - sa;
      d[0] = c.r * sa + d[0] * k;
      d[1] = c.g * sa + d[1] * k;
      d[2] = c.b * sa + d[2] * k;
      d[3] = sa + d[3] * k;
    }
  }
}

void Raster::Fill(const Sdf& shape, const Paint& paint) {
  Paint_(shape, paint, 1, [](float dpx) { return std::clamp(0.5f - dpx, 0.0f, 1.0f); }, false, 0.5f, -0.5f);
}

void Raster::FillOnTop(const Sdf& shape, const Paint& paint) {
  Paint_(shape, paint, 1, [](float dpx) { return std::clamp(0.5f - dpx, 0.0f, 1.0f); }, true, 0.5f, -0.5f);
}

void Raster::FillOutlined(const Sdf& shape, const Paint& paint, Color outline, float width) {
  if (width > 0) Fill(shape.Grown(width), outline);
  Fill(shape, paint);
}

void Raster::Shadow(const Sdf& shape, Color color, Vector2 offset, float blur) {
  float bpx = std::max(blur * scale_, 1.0f);
  Paint_(shape.Moved(offset), color, blur, [bpx](float dpx) {
    float t = std::clamp(0.5f - dpx / (2.0f * bpx), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  }, false, bpx, -bpx);
}

void Raster::FillAll(const Paint& paint) {
  Sdf all(0, 0, w_, h_, [](float, float) { return -1e6f; });
  Fill(all, paint);
}

namespace {
// std::lround(clamp(v, 0, 1) * 255) without the library call: for x >= 0, halves round up,
// and x - floor(x) is exact.
inline uint8_t Byte(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(x >= 0)) return 0;  // NaN, as lround's out-of-range answer came out
  const int whole = int(x);
  return uint8_t(x - float(whole) >= 0.5f ? whole + 1 : whole);
}
}  // namespace

RgbaImage Raster::ToImage() const {
  RgbaImage img(pw_, ph_);
  uint8_t* o = img.data();
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    if (a <= 1e-5f) {
      o[i] = o[i + 1] = o[i + 2] = o[i + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k) o[i + k] = Byte(px_[i + k] / a);
    o[i + 3] = Byte(a);
  }
  return img;
}

}  // namespace plat
