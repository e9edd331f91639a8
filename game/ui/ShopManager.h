#pragma once
// The coin shop panel; its one offer without a purchase is 500 coins for a rewarded ad.
#include "platform/engine/Component.h"

namespace game {

class ShopManager : public plat::Component {
 public:
  static constexpr int kFreeCoins = 500;

  void WatchAdsGetCoinFree();
  void OnEarnCoinFree();

  void OnEnable() override;

 private:
  static void EarnCoinFree();
  bool started_ = false;
};

}  // namespace game
