#pragma once
// One thing to draw this frame, with its place in the draw order.
#include "platform/input/Rect.h"
#include "platform/render/Matrix2D.h"

namespace plat {

class Component;

struct DrawItem {
  enum class Kind { Image, Text, Shape, Sprite };
  Kind kind = Kind::Image;
  Component* component = nullptr;
  Matrix2D toScreen;   // own units -> reference screen pixels
  Rect rect;           // own units
  float alpha = 1;     // canvas groups (the component's own colour alpha not included)
  int layer = 0;       // 0: world (sprites, world canvases), 1: screen-space canvases
  int order = 0;       // sortingOrder of the sprite / canvas
  int sequence = 0;    // hierarchy order
  bool clipped = false;  // drawn only inside `clip` (the masks above it)
  Rect clip;             // reference screen pixels
};

}  // namespace plat
