/*
 * Sorts object kinds into rules, then works out from the rule, the hero's power and the object's
 * number whether the hero survives and with what power.
 */
#include "game/rules/EncounterOutcome.h"

#include <cmath>

namespace game {

EncounterRule EncounterOutcome::RuleOf(KeyValueObject kind) {
  if (ObjectKind::IsEnemy(kind)) return EncounterRule::Enemy;
  switch (kind) {
    case KeyValueObject::m_0: return EncounterRule::Multiply;
    case KeyValueObject::ob_4: return EncounterRule::Teleport;
    case KeyValueObject::ob_5: return EncounterRule::CageKey;
    case KeyValueObject::ob_6: return EncounterRule::FloorKey;
    case KeyValueObject::tg_0:
    case KeyValueObject::tg_1:
    case KeyValueObject::tg_2: return EncounterRule::Target;
    case KeyValueObject::tg_3: return EncounterRule::CagedTarget;
    default: return EncounterRule::Add;  // ob_0 .. ob_3
  }
}

bool EncounterOutcome::ChangesPower(EncounterRule rule) {
  return rule == EncounterRule::Enemy || rule == EncounterRule::Add || rule == EncounterRule::Multiply;
}

std::optional<int> EncounterOutcome::Truncate(float v) {
  // 2^31 as a float; every finite float strictly inside (-2^31 - 1, 2^31) truncates into int.
  constexpr float kLimit = 2147483648.0f;
  // Tested before the cast, because converting an out-of-range float to int is undefined.
  if (!std::isfinite(v) || v >= kLimit || v < -kLimit) return std::nullopt;
  return static_cast<int>(v);
}

EncounterOutcome EncounterOutcome::Calculate(EncounterRule rule, int hero, float objectPoint) {
  if (!ChangesPower(rule)) return {true, hero};
  const float h = static_cast<float>(hero);
  if (rule == EncounterRule::Enemy) {
    // The magnitude decides but the signed number is added: hero 10 against -4 wins with 6, while
    // 10 against 10 loses. The negated test makes a NaN lose too.
    if (!(std::fabs(objectPoint) < h)) return {false, 0};
    auto p = Truncate(objectPoint + h);
    if (!p) return {false, 0};
    return {true, *p};
  }
  float v = rule == EncounterRule::Multiply ? objectPoint * h : objectPoint + h;
  auto p = Truncate(v);
  // Judged after truncation: hero 1 times 0.5 gives 0.5, which becomes 0 and loses.
  if (!p || *p <= 0) return {false, 0};
  return {true, *p};
}

}  // namespace game
