#include "platform/render/Raster.h"

#include <algorithm>
#include <cmath>

namespace plat {

Raster::Raster(float widthUnits, float heightUnits, float pxPerUnit)
    : w_(widthUnits), h_(heightUnits), scale_(pxPerUnit > 0 ? pxPerUnit : 1),
      pw_(std::max(1, int(std::ceil(widthUnits * scale_)))), ph_(std::max(1, int(std::ceil(heightUnits * scale_)))),
      px_(size_t(pw_) * size_t(ph_) * 4, 0.0f) {}

template <class Coverage>
void Raster::Paint_(const Sdf& shape, const Paint& paint, float grow, Coverage cover, bool onTop) {
  if (!shape) return;
  int x0 = std::max(0, int(std::floor((shape.minX - grow) * scale_)) - 1);
  int y0 = std::max(0, int(std::floor((shape.minY - grow) * scale_)) - 1);
  int x1 = std::min(pw_, int(std::ceil((shape.maxX + grow) * scale_)) + 1);
  int y1 = std::min(ph_, int(std::ceil((shape.maxY + grow) * scale_)) + 1);
  const float inv = 1.0f / scale_;
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      float ux = (float(px) + 0.5f) * inv, uy = (float(py) + 0.5f) * inv;
      float a = cover(shape(ux, uy) * scale_);
      if (a <= 0) continue;
      float* d = &px_[(size_t(py) * size_t(pw_) + size_t(px)) * 4];
      if (onTop) a *= d[3];
      Color c = paint.At(ux, uy);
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
  Paint_(shape, paint, 1, [](float dpx) { return std::clamp(0.5f - dpx, 0.0f, 1.0f); }, false);
}

void Raster::FillOnTop(const Sdf& shape, const Paint& paint) {
  Paint_(shape, paint, 1, [](float dpx) { return std::clamp(0.5f - dpx, 0.0f, 1.0f); }, true);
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
  }, false);
}

void Raster::FillAll(const Paint& paint) {
  Sdf all(0, 0, w_, h_, [](float, float) { return -1e6f; });
  Fill(all, paint);
}

RgbaImage Raster::ToImage() const {
  RgbaImage img(pw_, ph_);
  uint8_t* o = img.data();
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    if (a <= 1e-5f) {
      o[i] = o[i + 1] = o[i + 2] = o[i + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k) o[i + k] = uint8_t(std::lround(std::clamp(px_[i + k] / a, 0.0f, 1.0f) * 255.0f));
    o[i + 3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return img;
}

}  // namespace plat
