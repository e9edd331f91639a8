/*
 * Runs the shop's free-coin offer: it reports a ready ad, shows it on request and sends the coins
 * as a reward message on the bus, without touching the balance itself. The grant is static, so it
 * needs no live panel.
 */
#include "game/ui/ShopManager.h"

#include "game/data/Reward.h"
#include "game/play/MessageManager.h"
#include "game/ui/AdReports.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ScreenServices.h"

namespace game {

void ShopManager::OnEnable() {
  if (started_) return;
  started_ = true;
  if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_shop_on, TypeAudio::system, false);
  if (ScreenServices::Get().IsRewardVideoAdsReady("coin_free")) AdReports::RewardOffer("coin_free");
}

void ShopManager::WatchAdsGetCoinFree() {
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsRewardVideoAdsReady("coin_free")) return;
  // The reward does not depend on the panel: it is granted even if the shop closed meanwhile.
  ads.ShowVideoReward([] { EarnCoinFree(); }, nullptr, "coin_free");
  AdReports::RewardEarned("coin_free");
}

void ShopManager::OnEarnCoinFree() { EarnCoinFree(); }

void ShopManager::EarnCoinFree() {
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(
        Message(TeeMessageType::OnReceiverReward, {Reward{"coin", kFreeCoins, "IAA", "ads_coin_free"}}));
  // An ad that is ready again after the grant is a new offer, so it is reported again.
  if (ScreenServices::Get().IsRewardVideoAdsReady("coin_free")) AdReports::RewardOffer("coin_free");
}

}  // namespace game
