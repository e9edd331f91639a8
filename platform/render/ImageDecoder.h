#pragma once
// Pictures from files that come from outside (downloaded ad media): PNG, JPEG and GIF
// (animated GIFs give all their frames). Other formats, damaged files and pictures
// larger than kMaxSide on a side are refused with a message; the header is checked
// before decoding so an announced giant is never allocated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace plat {

class ImageDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  // All frames of one file together (256 MiB of RGBA).
  static constexpr int64_t kMaxTotalPixels = int64_t(64) << 20;
  static constexpr int kDefaultFrameMs = 100;  // GIF frames without a delay

  struct Frames {
    std::vector<RgbaImage> images;  // same size each
    std::vector<int> delaysMs;      // one per image, > 0
  };

  // The picture (the first frame of an animation); nullopt with *error set on refusal.
  static std::optional<RgbaImage> Decode(std::string_view bytes, std::string* error = nullptr);
  // Every frame of an animated GIF; a still picture is one frame.
  static std::optional<Frames> DecodeFrames(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace plat
