#pragma once
// The layout rectangle of an interface element in the 1080 x 1920 reference canvas: anchors in
// the parent's normalised space, a pivot, and a position and size relative to the anchors.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace game {

class UiRect : public plat::Component {
 public:
  plat::Vector2 anchorMin{0.5f, 0.5f};
  plat::Vector2 anchorMax{0.5f, 0.5f};
  plat::Vector2 pivot{0.5f, 0.5f};
  plat::Vector2 anchoredPosition;
  plat::Vector2 sizeDelta{100, 100};

  // Stretches over the whole parent with the given inset (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A fixed-size box placed at one anchor point of the parent.
  void Place(plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size);
};

}  // namespace game
