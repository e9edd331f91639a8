/*
 * Non-finite positions are dropped before the clamp, which would let a NaN through.
 */
#include "game/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

namespace game {

void UiScrollView::SetVerticalNormalizedPosition(float p) {
  if (!std::isfinite(p)) return;
  position_ = std::clamp(p, 0.0f, 1.0f);
}

}  // namespace game
