#pragma once
// Ad media files turned into sprites: the bytes are decoded (refused when not a sane
// PNG, JPEG or GIF) and registered in the sprite library under a key made from their
// content, so showing the same file again reuses the decoded picture.
#include <string>
#include <string_view>
#include <vector>

namespace orq {

class AdMediaSprites {
 public:
  struct Sequence {
    std::vector<std::string> keys;  // one sprite per frame
    std::vector<int> delaysMs;
  };

  // The picture's sprite key, or "" with *error set. cornerRadius > 0 (a fraction of the
  // shorter side) cuts the corners round.
  static std::string Picture(std::string_view bytes, float cornerRadius, std::string* error);
  // The frames of an animated GIF, or the picture as one frame; empty keys with *error set.
  static Sequence Frames(std::string_view bytes, std::string* error);
};

}  // namespace orq
