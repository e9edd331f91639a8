#pragma once
// Base of the drawn interface elements (Image, Text, Shape): a colour and a hit test over
// the object's RectTransform. Registered with the UI raycast while enabled and active.
#include "platform/input/UiRaycastTarget.h"
#include "platform/render/Color.h"

namespace plat {

class RectTransform;

class Graphic : public UiRaycastTarget {
 public:
  Color color = Color::white();

  RectTransform* rectTransform() const;
  // color.a times the canvas groups above.
  float EffectiveAlpha() const;
  // Inside the rect and every mask above, with raycasts let through by the canvas and every
  // canvas group above.
  bool ContainsScreenPoint(Vector2 screen) const override;
};

}  // namespace plat
