#pragma once
// The arithmetic of one encounter: what the hero's power becomes, or that it dies.

namespace game {

struct EncounterOutcome {
  bool heroWins = false;
  int power = 0;  // the hero's new power; 0 when it loses

  // hero: the power before the encounter. objectPoint: the object's number (a factor for
  // multipliers). Enemies (needToCompare) are beaten only by a hero stronger than their magnitude;
  // items add or multiply and kill the hero when the result is 0 or less.
  static EncounterOutcome Calculate(int hero, float objectPoint, bool needToCompare, bool isObjectMultiply);
  // Truncation toward zero that saturates at the int range instead of wrapping.
  static int TruncateSaturated(float v);
};

}  // namespace game
