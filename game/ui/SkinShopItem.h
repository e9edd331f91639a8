#pragma once
// One tile of the skin shop: its state (worn, owned, ads, price, free) and its buttons.
#include <memory>
#include <string>

#include "game/data/SkinConfig.h"
#include "platform/engine/Component.h"
#include "platform/render/Color.h"
#include "platform/engine/Routine.h"

namespace plat {
class GameObject;
}

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace game {

class SkinShopManager;

class SkinShopItem : public plat::Component {
 public:
  static constexpr const char* kWornMarkerName = "IsHasSkin";
  static constexpr const char* kOutlineName = "OutLineSkin";

  std::shared_ptr<const SkinDataConfig> data;
  plat::GameObject* price = nullptr;
  plat::GameObject* btnFree = nullptr;
  plat::GameObject* watchAds = nullptr;
  plat::GameObject* isHas = nullptr;
  plat::GameObject* outLine = nullptr;
  plat::Text* priceText = nullptr;
  plat::Text* adsText = nullptr;
  plat::Image* avatarImage = nullptr;
  plat::Image* coinImage = nullptr;
  plat::Image* strawbaseImage = nullptr;
  plat::Image* bgSkinBase = nullptr;
  plat::Color grayTint{0.55f, 0.55f, 0.58f, 1};  // pictures of a skin the player cannot afford yet

  void Display();
  void OnClickPreView();
  void OnClickUse();
  void OnClickWatchAds();
  void OnWatchAdsComplete();
  void OnClickBuyByCoin();

  // Rewarded ads the player has finished for a skin (stored under "watch_skin_" + id).
  static std::string WatchKey(int id);
  static int WatchedCount(int id);

  void Start() override;

 private:
  plat::Routine ShowBase();
  SkinShopManager* Panel() const;
  void MarkSelected();
  static void OnRewardEarned(int id, int numberAds, plat::Ref<SkinShopItem> tile);
};

}  // namespace game
