#pragma once
// The hero's animation names; an animation is played by its value's name.
#include <string>

namespace game {

enum class AnimationPlayerState : int {
  die = 0, die_burn, die_freeze, die_poison, find_baby, find_food, idle, lose, run, win,
  pow_atk, z_run_backup, fly_start, fly_idle, fly_end,
};

std::string AnimationPlayerStateName(AnimationPlayerState s);

}  // namespace game
