#pragma once
// Spins its object clockwise (as the camera sees it) at a fixed rate.
#include "platform/engine/Component.h"

namespace game {

class Rotate : public plat::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  void Update() override;
};

}  // namespace game
