#pragma once
// The two scenery components of the level's background.
#include "platform/engine/Component.h"

namespace game {

// A background cloud drifting sideways that wraps around at the edges of the view.
class Cloud : public plat::Component {
 public:
  static constexpr float kWrapX = 900.0f;  // local units of the canvas

  float speed = 0.3f;  // world units per second; the sign gives the direction

  void Update() override;
};

// Spins its object clockwise (as the camera sees it) at a fixed rate.
class Rotate : public plat::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  void Update() override;
};

}  // namespace game
