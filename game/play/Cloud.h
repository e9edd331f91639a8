#pragma once
// A background cloud drifting sideways that wraps around at the edges of the view.
#include "platform/engine/Component.h"

namespace game {

class Cloud : public plat::Component {
 public:
  static constexpr float kWrapX = 900.0f;  // local units of the canvas

  float speed = 0.3f;  // world units per second; the sign gives the direction

  void Update() override;
};

}  // namespace game
