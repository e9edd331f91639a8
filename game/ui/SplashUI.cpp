/*
 * Sets the version text once, then adds a dot to the loading text every half second. The started_
 * flag makes later enables do nothing, so a second animation loop is not started.
 */
#include "game/ui/SplashUI.h"

#include "platform/render/Text.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Localization.h"

namespace game {

std::string SplashUI::LoadingBase() {
  std::string word = plat::Localization::Get("txt_loading");
  while (!word.empty() && (word.back() == '.' || word.back() == ' ')) word.pop_back();
  return (word.empty() ? std::string("Loading") : word) + " ";
}

void SplashUI::OnEnable() {
  if (started_) return;
  started_ = true;
  base_ = LoadingBase();
  if (versionText != nullptr) versionText->text = plat::Localization::Get("txt_version") + " " + plat::DeviceInfo::AppVersion();
  if (loadingText != nullptr) StartCoroutine(AnimateLoading());
}

plat::Routine SplashUI::AnimateLoading() {
  for (;;) {
    loadingText->text += ".";
    // This exact match is the only reset, so the text must begin as base_ with at most three dots.
    // The fourth dot is replaced before the wait: "Loading ..." is followed by "Loading ".
    if (loadingText->text == base_ + "....") loadingText->text = base_;
    co_await plat::Wait(0.5f);
  }
}

}  // namespace game
