/*
 * Hooks a click handler to the button on the same object, which plays the shared button sound and
 * a press animation.
 */
#include "game/ui/ButtonCommon.h"

#include "game/ui/AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace game {

void ButtonCommon::OnEnable() {
  if (started_) return;
  // Guards the listener below: adding it on every enable would handle one click several times.
  started_ = true;
  btn = GetComponent<plat::Button>();
  anim = GetComponent<plat::Animator>();
  if (btn != nullptr) btn->onClick.AddListener([this] { OnClickBtn(); });
}

void ButtonCommon::OnClickBtn() {
  if (AudioManager::Instance != nullptr)
    AudioManager::Instance->PlaySound(AudioManager::Instance->sfx_base_button, TypeAudio::system, false);
  if (anim != nullptr) {
    plat::Log::Info("Play anim");
    anim->Play("OnClickBtn");
  }
}

}  // namespace game
