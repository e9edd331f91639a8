#pragma once
// Hidden persistent object that hooks Input::ProcessEvents into the start of every frame.
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"

namespace plat {

class InputDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  FrameHook hook_;
};

}  // namespace plat
