#pragma once
// The floors of an enemy tower stand on one another: once a cleared floor is gone,
// the floors above it fall into its place, so a floor's sibling index is always the
// slot it stands in (the end-of-level zoom frames floors by that index).
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace plat {
class Transform;
}

namespace game {

class FloorStack : public plat::Component {
 public:
  float baseY = 0;           // local y of the lowest slot
  float floorHeight = 294;   // canvas units between slots
  float gravity = 9000;      // canvas units per second squared

  void Update() override;
  // Every floor stands in its slot: none is falling into a gap.
  bool settled() const;

 private:
  std::vector<std::pair<plat::Transform*, float>> falling_;  // floor, its downward speed
};

}  // namespace game
