#pragma once
// A clickable element: onClick runs when a press is released over it while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void Press();  // as if clicked (when interactable)
  void OnPointerClick(Vector2 screen) override;
};

}  // namespace plat
