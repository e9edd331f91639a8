/*
 * Toggles a folding settings button: a tap enables the animator, flips isSettingOn, then plays the
 * matching clip, so the first tap unfolds it.
 */
#pragma once
// A small fold-out settings button.
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"

namespace game {

class SettingBtn : public plat::Component {
 public:
  plat::Animator* anim = nullptr;
  bool isSettingOn = false;

  void OnClickSettingBtn() {
    if (anim != nullptr) anim->SetEnabled(true);
    isSettingOn = !isSettingOn;
    if (anim != nullptr) anim->Play(isSettingOn ? "SettingAppear" : "SettingDisAppear");
  }
  void DisPlaySetting() {}
};

}  // namespace game
