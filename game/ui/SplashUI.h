#pragma once
// Decorates the splash with the version and an animated "Loading" text.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace game {

class UiText;

class SplashUI : public plat::Component {
 public:
  UiText* loadingText = nullptr;
  UiText* versionText = nullptr;

  void OnEnable() override;

 private:
  plat::Routine AnimateLoading();
  bool started_ = false;
};

}  // namespace game
