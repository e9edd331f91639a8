#include "game/ui/UiButton.h"

#include "platform/engine/GameObject.h"

namespace game {

bool UiButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // An action may add listeners or destroy the panel; run over a copy.
  const auto actions = onClick_;
  for (const auto& action : actions) {
    if (action) action();
  }
  return true;
}

}  // namespace game
