#pragma once
// Gives a button its click sound and press animation.
#include "platform/engine/Component.h"

namespace plat {
class Animator;
}

namespace plat {
class Button;
}  // namespace plat

namespace game {


class ButtonCommon : public plat::Component {
 public:
  plat::Button* btn = nullptr;
  plat::Animator* anim = nullptr;

  void OnClickBtn();
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace game
