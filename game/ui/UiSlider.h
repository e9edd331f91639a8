#pragma once
// A horizontal bar whose value runs from 0 to 1.
#include "platform/engine/Component.h"

namespace game {

class UiSlider : public plat::Component {
 public:
  float value() const { return value_; }
  void SetValue(float v);  // clamped to [0, 1]; a non-finite value becomes 0

 private:
  float value_ = 0;
};

}  // namespace game
