#pragma once
// Keeps the hero's number clear of the numbers on its floor: when they would overlap (the hero
// stands next to an object, or fights it), the hero's number steps to the nearest free place
// beside them, and back above the hero once the way is clear.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace game {

class HeroLabelPlacement : public plat::Component {
 public:
  static constexpr float kGap = 12;           // canvas units between two numbers
  static constexpr float kScreenMargin = 40;  // and from the screen's edges
  static constexpr float kSlideRate = 14;  // per second, on the way back

  void Start() override;
  void LateUpdate() override;

 private:
  float GoalX();

  plat::Vector3 base_;
  bool started_ = false;
};

}  // namespace game
