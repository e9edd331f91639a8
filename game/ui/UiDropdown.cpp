/*
 * Accepts a pick only when it is in range and new, storing it before the action runs.
 */
#include "game/ui/UiDropdown.h"

namespace game {

void UiDropdown::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(options.size()) || index == value_) return;
  value_ = index;
  if (onValueChanged) onValueChanged(index);
}

}  // namespace game
