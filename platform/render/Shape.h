#pragma once
// A procedural shape filling its rect: rounded rectangle, circle or ellipse, with an
// optional vertical gradient, outline and soft drop shadow (anti-aliased, cached per size).
#include "platform/render/Graphic.h"

namespace plat {

class Shape : public Graphic {
 public:
  enum class Kind { RoundedRect, Circle, Ellipse };

  Shape() { raycastTarget = false; }

  Kind kind = Kind::RoundedRect;
  float cornerRadius = 16;        // canvas units
  bool gradient = false;          // from `color` at the top to `bottomColor`
  Color bottomColor = Color::white();
  float outlineWidth = 0;         // canvas units, inside the rect
  Color outlineColor = Color::black();
  float shadow = 0;               // blur of a drop shadow in canvas units; 0 = none
};

}  // namespace plat
