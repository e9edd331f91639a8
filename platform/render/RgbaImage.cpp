#include "platform/render/RgbaImage.h"

#include <algorithm>

namespace plat {

RgbaImage::RgbaImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

RgbaImage RgbaImage::Downsampled() const {
  RgbaImage out((width_ + 1) / 2, (height_ + 1) / 2);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          int sx = std::min(x * 2 + dx, width_ - 1), sy = std::min(y * 2 + dy, height_ - 1);
          const uint8_t* p = At(sx, sy);
          unsigned a = p[3];
          sum[0] += p[0] * a;
          sum[1] += p[1] * a;
          sum[2] += p[2] * a;
          sum[3] += a;
          ++n;
        }
      }
      uint8_t* o = out.At(x, y);
      if (sum[3] == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = uint8_t(sum[0] / sum[3]);
      o[1] = uint8_t(sum[1] / sum[3]);
      o[2] = uint8_t(sum[2] / sum[3]);
      o[3] = uint8_t((sum[3] + n / 2) / n);
    }
  }
  return out;
}

int RgbaImage::CountVisible(uint8_t alphaThreshold) const {
  int n = 0;
  for (size_t i = 3; i < pixels_.size(); i += 4) n += pixels_[i] > alphaThreshold ? 1 : 0;
  return n;
}

}  // namespace plat
