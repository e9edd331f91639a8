#pragma once
// Picture files made in memory for the tests: PNG, JPEG and BMP through SDL, and small
// GIFs written here (so frame delays and header sizes can be chosen freely).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orq::test {

class TestMedia {
 public:
  using Pixel = std::function<uint32_t(int x, int y)>;  // 0xRRGGBBAA

  static std::string Png(int w, int h, const Pixel& px);
  static std::string Jpeg(int w, int h, const Pixel& px);
  static std::string Bmp(int w, int h, const Pixel& px);
  static std::string SolidPng(int w, int h, uint32_t rgba) {
    return Png(w, h, [rgba](int, int) { return rgba; });
  }

  // A GIF of solid frames, each a colour 0xRRGGBB with its delay in hundredths of a
  // second; the header may announce a larger canvas than the frames cover.
  struct GifFrame {
    uint32_t rgb;
    int delayCs;
  };
  static std::string Gif(int w, int h, const std::vector<GifFrame>& frames, int canvasW = 0, int canvasH = 0);
  // One frame of 256-colour indices (colour i is GreyRamp(i)), compressed the way common
  // encoders do: growing codes, a clear code when the table is full.
  static std::string LzwGif(int w, int h, const std::vector<uint8_t>& indices);
  static uint32_t GreyRamp(int i) { return (uint32_t(i) << 24) | (uint32_t(255 - i) << 16) | (uint32_t(i * 7 % 256) << 8) | 0xff; }
};

}  // namespace orq::test
