#pragma once
// An interface element that the UI raycast can hit. The UI toolkit derives from it (or keeps
// `rect` up to date); the element's layer is its object's layer.
#include "platform/engine/Component.h"
#include "platform/input/Rect.h"

namespace plat {

class UiRaycastTarget : public Component {
 public:
  Rect rect;                  // screen pixels, origin bottom-left
  bool raycastTarget = true;  // false: the pointer passes through
  bool blocksWorld = false;   // a modal cover: presses on it never reach the colliders beneath

  virtual bool ContainsScreenPoint(Vector2 screen) const { return rect.Contains(screen); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plat
