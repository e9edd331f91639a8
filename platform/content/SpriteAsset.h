#pragma once
// The result of loading a sprite: its key (for Image::sprite / SpriteRenderer::sprite) and its
// own size in reference pixels.
#include <string>

#include "platform/engine/Vector2.h"

namespace plat {

struct SpriteAsset {
  std::string key;
  Vector2 size;
};

}  // namespace plat
