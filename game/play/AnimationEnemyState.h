#pragma once
// An enemy's animation names; the game plays "atk", "die" and "idle".
#include <string>

namespace game {

enum class AnimationEnemyState : int { atk = 0, die, die_burn, die_freeze, die_poison, idle, run };

std::string AnimationEnemyStateName(AnimationEnemyState s);

}  // namespace game
