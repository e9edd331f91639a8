#pragma once
// The skin shop panel: the preview hero in the selected skin, a scrolling grid with one tile
// per skin of the table, and the panel-level buy buttons.
#include <memory>
#include <string>
#include <vector>

#include "game/data/SkinConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace plat {
class SkeletonAnimation;
}

namespace plat {
class Text;
class Button;
class ScrollRect;
}  // namespace plat

namespace game {

class SkinShopItem;

class SkinShopManager : public plat::Component {
 public:
  static constexpr int kInGameSortingOrder = 112;

  plat::Template skinTileTemplate;
  plat::SkeletonAnimation* saPlayer = nullptr;
  plat::Transform* content = nullptr;
  plat::GameObject* notifiPopup = nullptr;  // the panel's own notice
  plat::Text* notifiText = nullptr;
  plat::ScrollRect* scrollView = nullptr;
  bool canLogShowAds = false;
  std::shared_ptr<const SkinDataConfig> currentSkin;
  std::vector<plat::Ref<SkinShopItem>> listSkinShopItem;
  int sortingOrder = 0;  // drawing order of the preview hero

  void DisplaySkin(bool isHas);
  void ReDisplayItem(int preId);
  void DisplaySkinScrollView();
  plat::Routine AutoScrollViewDelay(int index);
  void OnClickBuyByCoin();
  void OnClickWatchAds();
  void OnWatchAdsComplete();
  void OnClickPlusCoin();
  void OnClickChange() {}
  void DisPlayInGamePlay();

  // The scroll position that brings a tile's row into view; 1 is the top.
  static float ScrollTarget(int index, int columns, int tiles);

  void OnEnable() override;
  void Update() override;

 private:
  void HideHeroUntilOk(plat::Button* ownOk = nullptr);
  void ShowHero(bool on);
  plat::Routine ShowHeroLater();
  bool started_ = false;
};

}  // namespace game
