/*
 * Infinity becomes 0, not 1, because finiteness is tested before clamping.
 */
#include "game/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace game {

void UiSlider::SetValue(float v) { value_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace game
