#pragma once
// A small fold-out settings button.
#include "platform/engine/Component.h"

namespace plat {
class Animator;
}

namespace game {

class SettingBtn : public plat::Component {
 public:
  plat::Animator* anim = nullptr;
  bool isSettingOn = false;

  void OnClickSettingBtn();
  void DisPlaySetting() {}
};

}  // namespace game
