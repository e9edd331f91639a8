#pragma once
// Hidden persistent object whose FixedStep hook runs Physics2D::Simulate after every
// component's FixedUpdate of that step.
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"

namespace plat {

class Physics2DDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  FrameHook hook_;
};

}  // namespace plat
