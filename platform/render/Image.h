#pragma once
// A picture on a canvas: a sprite by key (SpriteLibrary) or, without one, a plain colour.
// Sliced draws the sprite's border unscaled (panels, buttons); Filled shows a part of it
// (bars: fillAmount 0..1 from fillOrigin).
#include <string>

#include "platform/render/Graphic.h"

namespace plat {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::string sprite;            // "" draws a plain rectangle in `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;            // 0: from the left / bottom, 1: from the right / top
  bool preserveAspect = false;   // fit the sprite inside the rect
  bool flipX = false;

  void SetSprite(std::string key) { sprite = std::move(key); }
  void SetNativeSize();          // the rect takes the sprite's own size
};

}  // namespace plat
