#pragma once
// The win panel: its entry sequence (sound, banners, the 100-coin reward, the unlocked level),
// the skin-gift roulette of some levels and the coin flight into its counter.
#include <memory>

#include "game/data/SkinConfig.h"
#include "game/ui/CommonState.h"
#include "platform/anim/Tween.h"
#include "platform/engine/GameObject.h"

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace game {


class WinState : public CommonState {
 public:
  static constexpr int kWinCoins = 100;
  static constexpr int kCoinsFlying = 10;
  static constexpr int kRouletteDraws = 25;
  static constexpr float kRouletteStep = 0.1f;
  static constexpr int kSkinGiftLevelType = 4;
  // The counter counts the win's coins in once the panel shows them, and after an x5 claim
  // while the coins fly: a wait, then the count itself.
  static constexpr float kEntryCountDelay = 0.4f;
  static constexpr float kFlightCountDelay = 0.8f;
  static constexpr float kCountSeconds = 0.75f;

  plat::Template coinTemplate;
  plat::GameObject* defaultState = nullptr;
  plat::GameObject* skinState = nullptr;
  plat::Transform* coinStart = nullptr;
  plat::Transform* coinEnd = nullptr;
  plat::GameObject* claimBtn = nullptr;
  plat::GameObject* continueBtn = nullptr;
  plat::GameObject* newSkinImage = nullptr;
  std::shared_ptr<const SkinDataConfig> skinReceiver;
  plat::Image* iconSkin = nullptr;
  plat::GameObject* unlockSkinFx = nullptr;
  plat::Text* levelText = nullptr;
  plat::GameObject* nativeAds = nullptr;
  plat::Tween CoinTweentext;
  plat::Text* coinText = nullptr;
  plat::GameObject* coinArea = nullptr;
  plat::Text* earnText = nullptr;  // "+" and what this level has paid so far, beside the counter

  void SpawnEarnGoldEffect();
  void OnGiveSkinState();
  void OnClickClaimSkin();
  // The win's coins and the next level's unlock, once per level: run by the entry sequence,
  // or by the screen when the player leaves a won level before this panel shows.
  void GrantReward();

  void OnEnable() override;

 protected:
  void CheckPointer() override {}

 private:
  plat::Routine EnterSequence();
  plat::Routine Roulette();
  void OnSkinEarned();
  void CountCoins(float delay);
  void ShowEarned();
  bool entered_ = false;
  bool rewarded_ = false;
  bool skinClaimed_ = false;  // the gift is granted once; the claim takes no more presses
  int coinsBefore_ = 0;  // the balance before this level's reward
};

}  // namespace game
