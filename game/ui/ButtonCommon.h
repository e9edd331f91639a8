#pragma once
// Gives a button its click sound and press animation.
#include "platform/engine/Component.h"

namespace plat {
class Animator;
}

namespace game {

class UiButton;

class ButtonCommon : public plat::Component {
 public:
  UiButton* btn = nullptr;
  plat::Animator* anim = nullptr;

  void OnClickBtn();
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace game
