/*
 * Turns animation enum values into names through tables indexed by the value, so each table must
 * keep the order of its enum.
 */
#include "game/play/CharacterStates.h"

#include <iterator>

namespace game {

std::string AnimationEnemyStateName(AnimationEnemyState s) {
  static const char* const kNames[] = {"atk", "die", "die_burn", "die_freeze", "die_poison", "idle", "run"};
  int i = static_cast<int>(s);
  // A value outside the table comes back as its number, so 7 gives "7" instead of reading past the
  // end.
  return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

std::string AnimationPlayerStateName(AnimationPlayerState s) {
  static const char* const kNames[] = {"die", "die_burn", "die_freeze", "die_poison", "find_baby",
                                       "find_food", "idle", "lose", "run", "win",
                                       "pow_atk", "z_run_backup", "fly_start", "fly_idle", "fly_end"};
  int i = static_cast<int>(s);
  return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

}  // namespace game
