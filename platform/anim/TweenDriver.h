#pragma once
// Hidden persistent object that hooks TweenRunner::Update into the start of every frame.
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"

namespace plat {

class TweenDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  FrameHook hook_;
};

}  // namespace plat
