#pragma once
// The phases of the hero and the animation names of the hero and the enemies.
#include <string>

namespace game {

// The hero's phase within a level.
enum class PlayerState : int { IDLE = 0, RUN = 1, EAT = 2, ATTACK = 3, SAVE = 4, DIE = 5, WIN = 6 };

// An enemy's animation names; the game plays "atk", "die" and "idle".
enum class AnimationEnemyState : int { atk = 0, die, die_burn, die_freeze, die_poison, idle, run };

std::string AnimationEnemyStateName(AnimationEnemyState s);

// The hero's animation names; an animation is played by its value's name.
enum class AnimationPlayerState : int {
  die = 0, die_burn, die_freeze, die_poison, find_baby, find_food, idle, lose, run, win,
  pow_atk, z_run_backup, fly_start, fly_idle, fly_end,
};

std::string AnimationPlayerStateName(AnimationPlayerState s);

}  // namespace game
