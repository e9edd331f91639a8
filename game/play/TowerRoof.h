#pragma once
// Keeps a tower's roof on its highest shown floor: towers grow and crumble floor by floor.
#include "platform/engine/Component.h"

namespace game {

class TowerRoof : public plat::Component {
 public:
  float floorHeight = 294;  // canvas units between floor centres
  float overlap = 20;       // the roof's eaves come down over the top floor

  void LateUpdate() override;
};

}  // namespace game
