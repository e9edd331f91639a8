#include "game/play/EncounterOutcome.h"

#include <cmath>
#include <limits>

namespace game {

int EncounterOutcome::TruncateSaturated(float v) {
  // 2^31 as a float; every float below it truncates into the int range.
  constexpr float kLimit = 2147483648.0f;
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return std::numeric_limits<int>::max();
  if (v <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

EncounterOutcome EncounterOutcome::Calculate(int hero, float objectPoint, bool needToCompare,
                                             bool isObjectMultiply) {
  const float h = static_cast<float>(hero);
  if (needToCompare) {
    if (std::fabs(objectPoint) < h) return {true, TruncateSaturated(objectPoint + h)};
    return {false, 0};
  }
  float v = isObjectMultiply ? objectPoint * h : objectPoint + h;
  if (std::isinf(v) || std::isnan(v)) return {false, 0};
  int p = TruncateSaturated(v);
  if (p <= 0) return {false, 0};
  return {true, p};
}

}  // namespace game
