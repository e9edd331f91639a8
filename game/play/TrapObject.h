#pragma once
// A trap: snaps shut with its "active" animation when the hero steps into it.
#include "game/play/BaseObject.h"

namespace game {

class TrapObject : public BaseObject {
 public:
  void OnAttack() override { PlayAnim("active", false, 0); }
};

}  // namespace game
