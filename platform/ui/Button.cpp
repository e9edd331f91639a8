/*
 * Runs onClick only while the component is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace plat {

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(Vector2) { Press(); }

}  // namespace plat
