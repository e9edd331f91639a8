/*
 * Plays the lose sound, swaps the banners for the native ad and captions the level, once per
 * panel.
 */
#include "game/ui/LoseState.h"

#include "game/data/DataController.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ScreenServices.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Localization.h"

namespace game {

void LoseState::OnEnable() {
  CommonState::OnEnable();
  // The base handler above runs on every enable; entered_ is never reset, so a second enable
  // repeats neither the sound nor the ad changes.
  if (entered_) return;
  entered_ = true;
  if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_Lose, TypeAudio::winLose, false);
  ScreenServices::Get().HideBannerAds();
  ScreenServices::Get().CollapsibleHideAd();
  if (nativeAds != nullptr) nativeAds->SetActive(true);
  if (levelText != nullptr && DataController::Instance != nullptr)
    levelText->text = plat::Localization::Get("txt_level") + " " + std::to_string(DataController::Instance->currentLevel);
}

}  // namespace game
