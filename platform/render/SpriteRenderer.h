#pragma once
// A sprite in the world, centred on its object; drawn through the main camera.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {

class SpriteRenderer : public Component {
 public:
  static constexpr float kPixelsPerUnit = 100;

  std::string sprite;             // SpriteLibrary key
  Vector2 size;                   // world units; zero: the sprite's own size / kPixelsPerUnit
  Color color = Color::white();   // tint and alpha
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;

  Vector2 drawSize() const;       // size, or the native size when zero
};

}  // namespace plat
