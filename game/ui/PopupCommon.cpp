#include "game/ui/PopupCommon.h"

#include "game/ui/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace game {

namespace {
void PopupSound() {
  if (AudioManager::Instance != nullptr)
    AudioManager::Instance->PlaySound(AudioManager::Instance->sfx_popup_on_off, TypeAudio::system, false);
}
}  // namespace

void PopupCommon::OnEnable() {
  if (started_) return;
  started_ = true;
  if (anim != nullptr) anim->AddEventHandler("OnEndAnimationDisAppear", [this] { OnEndAnimationDisAppear(); });
  PopupSound();
}

void PopupCommon::OnClickClose() {
  // Without an animator (or its clip) there is no end event to wait for: close at once.
  const bool animated = anim != nullptr && anim->Play("PopUpDisAppear");
  PopupSound();
  if (!animated) OnEndAnimationDisAppear();
}

void PopupCommon::OnEndAnimationDisAppear() { plat::Destroy(gameObject()); }

}  // namespace game
