#pragma once
// An interface rectangle stretched over its parent: equal offsets shift it, so the camera
// moves of a level are done by writing offsets. The shift is applied to the local position.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace game {

class RectOffsets : public plat::Component {
 public:
  void SetOffsets(plat::Vector2 lowerLeft, plat::Vector2 upperRight);
  plat::Vector2 offsetMin() const { return offsetMin_; }
  plat::Vector2 offsetMax() const { return offsetMax_; }

 private:
  plat::Vector2 offsetMin_, offsetMax_;
};

}  // namespace game
