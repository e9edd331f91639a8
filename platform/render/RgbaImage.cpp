/*
 * Makes zero-filled RGBA pictures and derives smaller or resampled copies from them, leaving the
 * source untouched. Both scalers weight colour by alpha, so the hidden colour of a clear pixel
 * does not bleed into its neighbours, and divide the weight out again to return to straight alpha.
 * Resized works one axis at a time: Taps lists the source pixels and weights for each output
 * column and row, a first pass squeezes the rows into floats, and a second combines those rows
 * into bytes.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <cmath>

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
          // Clamping repeats the last column or row when a side is odd: width 5 gives 3 output
          // pixels, and the last one reads column 4 twice.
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
      // With no alpha at all there is no weight to divide the colours by, so the pixel becomes
      // clear black.
      if (sum[3] == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = uint8_t(sum[0] / sum[3]);
      o[1] = uint8_t(sum[1] / sum[3]);
      o[2] = uint8_t(sum[2] / sum[3]);
      // Alpha is a plain average rounded to nearest: one opaque pixel among four gives (255 + 2) /
      // 4 = 64.
      o[3] = uint8_t((sum[3] + n / 2) / n);
    }
  }
  return out;
}

int RgbaImage::CountVisible(uint8_t alphaThreshold) const {
  int n = 0;
  // Starting at 3 and stepping by 4 visits just the alpha bytes.
  for (size_t i = 3; i < pixels_.size(); i += 4) n += pixels_[i] > alphaThreshold ? 1 : 0;
  return n;
}

namespace {

// One axis of a resample: for each output pixel, the source pixels and their weights.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Needs from above zero when to is positive, because the clamps below use from - 1 as their upper
// bound; Resized ensures this by rejecting empty pictures.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(size_t(std::max(to, 0)));
  const float k = float(from) / float(to);
  for (int o = 0; o < to; ++o) {
    Tap& t = taps[size_t(o)];
    if (k > 1) {  // smaller: the share of each source pixel under the output pixel
      const float a = float(o) * k, b = a + k;
      // Going from 5 to 2 pixels, k is 2.5 and output 0 spans 0 to 2.5, so it takes weights 1, 1
      // and 0.5, normalised below to 0.4, 0.4 and 0.2.
      t.first = int(std::floor(a));
      for (int i = t.first; i < from && float(i) < b; ++i)
        t.weights.push_back(std::min(b, float(i + 1)) - std::max(a, float(i)));
    } else {  // larger: bilinear between the two nearest centres
      // Pixel centres lie at half positions. Going from 2 to 4, output 1 lands on 0.25 and mixes
      // 0.75 of pixel 0 with 0.25 of pixel 1, while output 0 lands on -0.25 and takes pixel 0
      // alone.
      const float c = (float(o) + 0.5f) * k - 0.5f;
      const int i = int(std::floor(c));
      const float f = c - float(i);
      t.first = std::clamp(i, 0, from - 1);
      const int j = std::clamp(i + 1, 0, from - 1);
      if (j == t.first) {
        t.weights = {1.0f};
      } else {
        t.weights = {1.0f - f, f};
      }
    }
    float sum = 0;
    for (float w : t.weights) sum += w;
    for (float& w : t.weights) w /= sum > 0 ? sum : 1.0f;
  }
  return taps;
}

}  // namespace

RgbaImage RgbaImage::Resized(int w, int h, bool flipX, bool flipY) const {
  if (w <= 0 || h <= 0 || empty()) return {};
  const std::vector<Tap> tx = Taps(width_, w), ty = Taps(height_, h);
  // Rows first, premultiplied, into floats; then columns.
  std::vector<float> rows(size_t(w) * size_t(height_) * 4, 0.0f);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < w; ++x) {
      const Tap& t = tx[size_t(x)];
      float acc[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < t.weights.size(); ++i) {
        const uint8_t* p = At(t.first + int(i), y);
        const float a = float(p[3]) * t.weights[i];
        acc[0] += float(p[0]) * a, acc[1] += float(p[1]) * a, acc[2] += float(p[2]) * a, acc[3] += a;
      }
      std::copy(acc, acc + 4, &rows[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    }
  }
  RgbaImage out(w, h);
  for (int y = 0; y < h; ++y) {
    const Tap& t = ty[size_t(y)];
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < t.weights.size(); ++i) {
        const float* p = &rows[(size_t(t.first + int(i)) * size_t(w) + size_t(x)) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weights[i];
      }
      // Mirroring only changes where the result is written, so the weights are the same for
      // flipped and unflipped pictures.
      uint8_t* o = out.At(flipX ? w - 1 - x : x, flipY ? h - 1 - y : y);
      // Nearly clear pixels are zeroed before the division, which also keeps acc[3] from being
      // zero there.
      if (acc[3] <= 0.5f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L));
      o[3] = uint8_t(std::clamp(std::lround(acc[3]), 0L, 255L));
    }
  }
  return out;
}

}  // namespace plat
