/*
 * Switches the target's animations and effects. Start adds a listener that leads from "get_key"
 * into its looping idle, and SaveBaby breaks the cage and ends in a looping "win".
 */
#include "game/play/TargetObject.h"

#include "game/play/MessageManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"

namespace game {

void TargetObject::Start() {
  if (MessageManager::Instance) MessageManager::Instance->AddSubcriber(TeeMessageType::OnGameWin, this);
  if (saPlayer) {
    saPlayer->AddCompleteListener([this](const plat::TrackEntry&) {
      // The name test makes completions of other animations, the idle's own included, pass without
      // effect.
      if (saPlayer && saPlayer->AnimationName() == "get_key") {
        saPlayer->SetAnimation(0, "get_key_idle", true);
        if (toolTip) toolTip->SetActive(false);
      }
    });
  }
  if (toolTip) toolTip->SetActive(false);
}

void TargetObject::OnDestroy() {
  if (MessageManager::Instance) MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnGameWin, this);
}

void TargetObject::Handle(const Message&) {}

plat::Routine TargetObject::SaveBaby() {
  co_await plat::Wait(0.75f);
  // Other target types end here, after the first wait, without any visible change.
  if (type_target != TYPE_TARGET::tg_0) co_return;
  if (obj_break_fx) obj_break_fx->SetActive(true);
  if (cage) {
    // Hides just the cage's picture; the cage object itself stays active.
    if (auto* picture = cage->GetComponent<plat::SpriteRenderer>()) picture->SetEnabled(false);
  }
  co_await plat::Wait(1.5f);
  if (saPlayer) saPlayer->SetAnimation(0, "win", true);
}

}  // namespace game
