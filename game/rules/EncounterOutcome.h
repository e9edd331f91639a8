#pragma once
// What meeting an object does to the hero: the one home of the encounter arithmetic, asked by
// the hero in play and by the rule model the solver searches.
#include <optional>

#include "game/rules/ObjectKind.h"

namespace game {

// How an object of a kind acts on the hero.
//  - Enemy (e_*): beaten only by a hero stronger than its magnitude; its number is added.
//  - Add (ob_0 food, ob_1 struck item, ob_2 power-up, ob_3 trap): its number is added.
//  - Multiply (m_0): its factor multiplies the power; it does not fight.
//  - Teleport (ob_4), CageKey (ob_5), FloorKey (ob_6), Target (tg_0..tg_2), CagedTarget (tg_3):
//    the power stays as it is.
enum class EncounterRule { Enemy, Add, Multiply, Teleport, CageKey, FloorKey, Target, CagedTarget };

struct EncounterOutcome {
  bool heroWins = false;
  int power = 0;  // the hero's new power; 0 when it loses

  static EncounterRule RuleOf(KeyValueObject kind);
  // Whether the rule changes the power (the others leave it and never kill).
  static bool ChangesPower(EncounterRule rule);

  // hero: the power before the encounter; objectPoint: the object's number (a factor for a
  // multiplier), in 32-bit float arithmetic. Adding or multiplying kills the hero when the result
  // is 0 or less. A power that no 32-bit int can hold kills the hero too, rather than wrapping
  // around to a random value.
  static EncounterOutcome Calculate(EncounterRule rule, int hero, float objectPoint);
  static EncounterOutcome Calculate(KeyValueObject kind, int hero, float objectPoint) {
    return Calculate(RuleOf(kind), hero, objectPoint);
  }
  // Truncation toward zero; nothing when the value is no number or no int can hold it.
  static std::optional<int> Truncate(float v);
};

}  // namespace game
