/*
 * Answers an attack with the "active" animation, a name SkeletonSprite maps to Pulse.
 */
#include "game/play/TrapObject.h"

namespace game {

void TrapObject::OnAttack() { PlayAnim("active", false, 0); }

}  // namespace game
