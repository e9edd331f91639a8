#pragma once
// A CPU picture: RGBA bytes, straight alpha, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  const uint8_t* At(int x, int y) const { return &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }
  uint8_t* At(int x, int y) { return &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }

  // Half size (rounded up), averaging by alpha so edges do not darken.
  RgbaImage Downsampled() const;
  // Resampled to exactly width x height (area average when smaller, bilinear when larger,
  // weighted by alpha), optionally mirrored: a picture drawn 1:1 at its size on screen.
  RgbaImage Resized(int width, int height, bool flipX = false, bool flipY = false) const;
  // Pixels with alpha above the threshold.
  int CountVisible(uint8_t alphaThreshold = 8) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace plat
