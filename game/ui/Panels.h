#pragma once
// The panel and item templates of the screens, built in code.
#include "platform/engine/GameObject.h"

namespace game {

class Panels {
 public:
  static plat::Template Coin();
  static plat::Template SettingPopUp();
  static plat::Template ShopPopUp();
  static plat::Template SkinPopUp();
  static plat::Template SkinTile();
  static plat::Template RewardPopUp();
  static plat::Template RewardIcon();
  static plat::Template SkinTutorial();

  static constexpr int kSkinColumns = 3;
};

}  // namespace game
