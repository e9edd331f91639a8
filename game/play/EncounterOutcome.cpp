/*
 * Computes the hero's power in float and accepts it only if it fits an int.
 */
#include "game/play/EncounterOutcome.h"

#include <cmath>

namespace game {

std::optional<int> EncounterOutcome::Truncate(float v) {
  // 2^31 as a float; every finite float strictly inside (-2^31 - 1, 2^31) truncates into int.
  constexpr float kLimit = 2147483648.0f;
  if (!std::isfinite(v) || v >= kLimit || v < -kLimit) return std::nullopt;
  return static_cast<int>(v);
}

EncounterOutcome EncounterOutcome::Calculate(int hero, float objectPoint, bool needToCompare,
                                             bool isObjectMultiply) {
  const float h = static_cast<float>(hero);
  if (needToCompare) {
    // A tie loses: a hero of 10 falls to 10, but beats 9 and ends with 19.
    if (!(std::fabs(objectPoint) < h)) return {false, 0};
    auto p = Truncate(objectPoint + h);
    if (!p) return {false, 0};
    return {true, *p};
  }
  float v = isObjectMultiply ? objectPoint * h : objectPoint + h;
  auto p = Truncate(v);
  // Tested after truncation, so 5 times 0.1 gives 0 and kills.
  if (!p || *p <= 0) return {false, 0};
  return {true, *p};
}

}  // namespace game
