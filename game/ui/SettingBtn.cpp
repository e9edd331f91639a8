/*
 * Flips the open flag on a tap and plays the clip for the new state.
 */
#include "game/ui/SettingBtn.h"

#include "platform/anim/Animator.h"

namespace game {

void SettingBtn::OnClickSettingBtn() {
  if (anim != nullptr) anim->SetEnabled(true);
  isSettingOn = !isSettingOn;
  if (anim != nullptr) anim->Play(isSettingOn ? "SettingAppear" : "SettingDisAppear");
}

}  // namespace game
