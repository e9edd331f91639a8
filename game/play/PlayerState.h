#pragma once
// The hero's phase within a level.
namespace game {

enum class PlayerState : int { IDLE = 0, RUN = 1, EAT = 2, ATTACK = 3, SAVE = 4, DIE = 5, WIN = 6 };

}  // namespace game
