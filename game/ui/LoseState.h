#pragma once
// The lose panel: sound, banners away, the native ad and the level caption. It grants nothing.
#include "game/ui/CommonState.h"

namespace plat {
class GameObject;
}

namespace plat {
class Text;
}  // namespace plat

namespace game {


class LoseState : public CommonState {
 public:
  plat::Text* levelText = nullptr;
  plat::GameObject* nativeAds = nullptr;

  void OnEnable() override;

 protected:
  void CheckPointer() override {}

 private:
  bool entered_ = false;
};

}  // namespace game
