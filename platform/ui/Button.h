#pragma once
// A clickable element: onClick runs when a press is released over it while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // As if clicked (when interactable).
  void Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
  }
  void OnPointerClick(Vector2) override { Press(); }
};

}  // namespace plat
