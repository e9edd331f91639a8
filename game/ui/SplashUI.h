#pragma once
// Decorates the splash with the version and an animated "Loading" text, both in the player's
// language: the word is the translation of "txt_loading" without its dots.
#include <string>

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

  // "Loading " in the current language: the text the dots are added to.
  static std::string LoadingBase();

  void OnEnable() override;

 private:
  plat::Routine AnimateLoading();
  bool started_ = false;
  std::string base_;
};

}  // namespace game
