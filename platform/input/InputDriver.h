#pragma once
// Hidden persistent object that hooks Input::ProcessEvents into the start of every frame.
#include "platform/engine/Component.h"

namespace plat {

class InputDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  int hook_ = 0;
};

}  // namespace plat
