#pragma once
// Hidden persistent object that hooks TweenRunner::Update into the start of every frame.
#include "platform/engine/Component.h"

namespace plat {

class TweenDriver : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  int hook_ = 0;
};

}  // namespace plat
