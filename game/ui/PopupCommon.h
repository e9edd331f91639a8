#pragma once
// Gives a panel its open and close sound and its closing animation; the panel goes away at the
// end of "PopUpDisAppear".
#include "platform/engine/Component.h"

namespace plat {
class Animator;
}

namespace game {

class PopupCommon : public plat::Component {
 public:
  plat::Animator* anim = nullptr;

  void OnClickClose();
  void OnEndAnimationDisAppear();
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace game
