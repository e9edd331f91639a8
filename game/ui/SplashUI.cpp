#include "game/ui/SplashUI.h"

#include "platform/render/Text.h"
#include "platform/system/DeviceInfo.h"

namespace game {

void SplashUI::OnEnable() {
  if (started_) return;
  started_ = true;
  if (versionText != nullptr) versionText->text = "Version " + plat::DeviceInfo::AppVersion();
  if (loadingText != nullptr) StartCoroutine(AnimateLoading());
}

plat::Routine SplashUI::AnimateLoading() {
  for (;;) {
    loadingText->text += ".";
    if (loadingText->text == "Loading ....") loadingText->text = "Loading ";
    co_await plat::Wait(0.5f);
  }
}

}  // namespace game
