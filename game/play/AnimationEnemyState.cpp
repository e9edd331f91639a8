/*
 * Names an enemy animation by using the state's value as an index, so the names must keep the
 * enum's order. Values outside the table give their number as text.
 */
#include "game/play/AnimationEnemyState.h"

#include <iterator>

namespace game {

std::string AnimationEnemyStateName(AnimationEnemyState s) {
  static const char* const kNames[] = {"atk", "die", "die_burn", "die_freeze", "die_poison", "idle", "run"};
  int i = static_cast<int>(s);
  return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

}  // namespace game
