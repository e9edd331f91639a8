#pragma once
// A GIF rebuilt from the blocks we read, for SDL_image to decode instead of the original: the
// frames a walk of every block finds, each frame's data decoded here and written again in a
// plain LZW form, the graphic controls kept and everything else dropped. SDL_image then never
// reads a frame that was not sized here, nor LZW data that could upset its decoder (2.6.3
// corrupts the heap on some crafted data, and scans leftover data for frames once a frame is
// full).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class GifRewriter {
 public:
  struct Limits {
    int maxFrames, maxSide;
    int64_t maxTotalPixels;  // all frames together
  };
  // nullopt with *error set when the bytes hold no frame that can be decoded, or a frame
  // beyond the limits (refused before its pixels are allocated).
  static std::optional<std::string> Rewrite(std::string_view gif, const Limits& limits, std::string* error);
  // How many pixels of a w x h frame SDL_image fills: all of them, except that it leaves an
  // interlaced frame of fewer than 5 rows at its first empty pass.
  static size_t PixelsRead(int w, int h, bool interlaced);
};

}  // namespace plat
