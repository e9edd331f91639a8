#pragma once
// A vertical scroll area over a content object; position 1 shows the top, 0 the bottom.
#include "platform/engine/Component.h"

namespace plat {
class Transform;
}

namespace game {

class UiScrollView : public plat::Component {
 public:
  plat::Transform* content = nullptr;

  float verticalNormalizedPosition() const { return position_; }
  // Clamped to [0, 1]; a non-finite value keeps the current position.
  void SetVerticalNormalizedPosition(float p);

 private:
  float position_ = 1;
};

}  // namespace game
