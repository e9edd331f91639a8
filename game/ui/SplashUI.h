#pragma once
// Decorates the splash with the version and an animated "Loading" text.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace plat {
class Text;
}  // namespace plat

namespace game {


class SplashUI : public plat::Component {
 public:
  plat::Text* loadingText = nullptr;
  plat::Text* versionText = nullptr;

  void OnEnable() override;

 private:
  plat::Routine AnimateLoading();
  bool started_ = false;
};

}  // namespace game
