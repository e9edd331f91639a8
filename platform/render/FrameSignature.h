#pragma once
// A 64-bit digest of everything that decides one frame's picture: each draw item's place and
// the state of its component. Equal digests mean the last picture can stay on screen.
#include <cstdint>
#include <vector>

#include "platform/render/DrawItem.h"

namespace plat {

class FrameSignature {
 public:
  static uint64_t OfItem(const DrawItem& item);
  static uint64_t Of(const std::vector<DrawItem>& items, int outputWidth, int outputHeight, uint64_t extra = 0);
};

}  // namespace plat
