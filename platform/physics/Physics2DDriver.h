#pragma once
// Hidden persistent object whose fixed-step hook runs Physics2D::Simulate after every
// component's FixedUpdate of that step.
#include "platform/engine/Component.h"

namespace plat {

class Physics2DDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  int hook_ = 0;
};

}  // namespace plat
