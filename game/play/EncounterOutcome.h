#pragma once
#include <optional>
// The arithmetic of one encounter: what the hero's power becomes, or that it dies.

namespace game {

struct EncounterOutcome {
  bool heroWins = false;
  int power = 0;  // the hero's new power; 0 when it loses

  // hero: the power before the encounter. objectPoint: the object's number (a factor for
  // multipliers). Enemies (needToCompare) are beaten only by a hero stronger than their magnitude;
  // items add or multiply and kill the hero when the result is 0 or less. A power that no
  // 32-bit int can hold kills the hero too, rather than wrapping around to a random value.
  static EncounterOutcome Calculate(int hero, float objectPoint, bool needToCompare, bool isObjectMultiply);
  // Truncation toward zero; nothing when the value is no number or no int can hold it.
  static std::optional<int> Truncate(float v);
};

}  // namespace game
