#pragma once
// Hidden persistent object that runs Physics2D::Simulate on every fixed step.
#include "platform/engine/Component.h"

namespace plat {

class Physics2DDriver : public Component {
 public:
  void FixedUpdate() override;
};

}  // namespace plat
