/*
 * Runs the win panel from its first activation to the claim of a gift skin. The entry coroutine
 * pays the win through GrantReward, then writes the balance from before the reward into the
 * counter and lets a tween raise it to the stored one, so the counting is display only. On a gift
 * level it also starts the roulette, whose last successful draw becomes the skin that a rewarded
 * video hands over. The flags entered_, rewarded_ and skinClaimed_ let their steps run once per
 * panel object.
 */
#include "game/ui/WinState.h"

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AdReports.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/GamePlayUIController.h"
#include "game/ui/ScreenServices.h"
#include "game/ui/UiFactory.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"

namespace game {

namespace {

void Show(plat::GameObject* g, bool on) {
  if (g != nullptr) g->SetActive(on);
}

// The clip comes as a pointer to member, so it is read only after the AudioManager is known to
// exist.
void PlaySystem(const std::string AudioManager::*clip, TypeAudio channel) {
  if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->*clip, channel, false);
}

}  // namespace

// Enabling the panel again repeats the base class's work but does not replay the entry sequence.
void WinState::OnEnable() {
  CommonState::OnEnable();
  if (entered_) return;
  entered_ = true;
  StartCoroutine(EnterSequence());
}

plat::Routine WinState::EnterSequence() {
  Show(coinArea, false);
  PlaySystem(&AudioManager::sfx_win, TypeAudio::winLose);
  ScreenServices& ads = ScreenServices::Get();
  ads.HideBannerAds();
  ads.CollapsibleHideAd();
  co_await plat::NextFrame();

  Show(nativeAds, true);
  DataController* data = DataController::Instance;
  const bool giftLevel = GamePlayUIController::TypeLevel() == kSkinGiftLevelType;
  // This draw only tests that there is a skin to offer; its result is dropped and the roulette
  // draws its own.
  if (giftLevel && data != nullptr && data->GetRandomSkinWatchAds()) {
    Show(skinState, true);
    for (plat::GameObject* g : {defaultState, claimBtn, continueBtn, newSkinImage}) Show(g, false);
    OnGiveSkinState();
  } else {
    Show(skinState, false);
    Show(defaultState, true);
    if (levelText != nullptr && data != nullptr)
      levelText->text = plat::Localization::Get("txt_level") + " " + std::to_string(data->currentLevel);
  }

  // Must come before the counter is filled, which subtracts kWinCoins from a balance that already
  // holds them: 250 becomes 350 here, the counter shows 250 and then runs up to 350. If the screen
  // has already granted the reward, this call changes nothing.
  GrantReward();
  if (ads.IsRewardVideoAdsReady("x5_reward_win")) AdReports::RewardOffer("x5_reward_win");
  co_await plat::Wait(0.1f);

  Show(coinArea, true);
  co_await plat::Wait(0.02f);

  if (coinText != nullptr && data != nullptr) coinText->text = std::to_string(data->Coin() - kWinCoins);
  // The player sees what the win pays and watches the counter take it in.
  ShowEarned();
  // The count takes its start from coinText, so the lower number has to be written there first.
  CountCoins(kEntryCountDelay);
}

// Shows the difference from the balance before the win, so coins added later are included: from
// 250, a balance of 350 gives "+100" and one of 750 gives "+500".
void WinState::ShowEarned() {
  if (earnText == nullptr || DataController::Instance == nullptr) return;
  earnText->text = "+" + std::to_string(DataController::Instance->Coin() - coinsBefore_);
  earnText->gameObject()->SetActive(true);
}

void WinState::GrantReward() {
  if (rewarded_) return;
  rewarded_ = true;
  DataController* data = DataController::Instance;
  if (data == nullptr) return;
  // Taken before the coins are added, as ShowEarned measures from it.
  coinsBefore_ = data->Coin();
  data->SetCoin(data->Coin() + kWinCoins);
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(
        Message(TeeMessageType::OnCoinChange, {std::string("earn"), std::string("Gameplay"), std::string("win_lv"), kWinCoins}));
  data->SetMaxLevelUnlock(data->currentLevel + 1);
}

void WinState::OnGiveSkinState() { StartCoroutine(Roulette()); }

// Waits one step, then makes 25 draws with a step after each, so the buttons appear after about
// 2.6 seconds.
plat::Routine WinState::Roulette() {
  if (ScreenServices::Get().IsRewardVideoAdsReady("skin_gift")) AdReports::RewardOffer("skin_gift");
  co_await plat::WaitRealtime(kRouletteStep);
  for (int step = 0; step < kRouletteDraws; ++step) {
    // A draw that finds nothing keeps the skin already on offer.
    std::shared_ptr<const SkinDataConfig> drawn =
        DataController::Instance != nullptr ? DataController::Instance->GetRandomSkinWatchAds() : nullptr;
    if (drawn) {
      skinReceiver = drawn;
      // The icon may be destroyed before the sprite arrives, so the callback holds a Ref and
      // checks it instead of keeping a raw pointer.
      plat::Ref<plat::Image> icon(iconSkin);
      ContentLoader::LoadSprite("Skin.spriteatlas[skin_" + std::to_string(drawn->id) + "]",
                                [icon](bool ok, const std::string& sprite) {
                                  if (!ok) {
                                    plat::Log::Error("Load asset fail. Asset not exits.");
                                    return;
                                  }
                                  if (plat::Image* image = icon.get()) image->sprite = sprite;
                                });
    }
    co_await plat::WaitRealtime(kRouletteStep);
  }
  // The claim button appears only after the last draw, when skinReceiver no longer changes.
  for (plat::GameObject* g : {unlockSkinFx, claimBtn, continueBtn, newSkinImage}) Show(g, true);
}

void WinState::OnClickClaimSkin() {
  if (skinClaimed_) return;
  if (auto* screen = plat::GameObject::FindObjectOfType<GamePlayUIController>(); screen != nullptr && screen->leaving())
    return;
  ScreenServices& ads = ScreenServices::Get();
  if (!ads.IsRewardVideoAdsReady("skin_gift")) {
    if (MessageManager::Instance != nullptr)
      MessageManager::Instance->SendMessage(
          Message(TeeMessageType::OnNotification, {plat::Localization::Get("notifi_no_ads_reward")}));
    return;
  }
  // The video can outlast this panel, so its callback reaches the panel through a Ref.
  plat::Ref<WinState> self(this);
  ads.ShowVideoReward(
      [self] {
        if (WinState* s = self.get()) s->OnSkinEarned();
      },
      nullptr, "default");
}

void WinState::OnSkinEarned() {
  // Checked again here because two presses made before any reward arrives would both pass the
  // check in OnClickClaimSkin.
  if (skinClaimed_) return;
  skinClaimed_ = true;
  plat::Log::Info("Nhận Skin và qua level tiếp theo");
  ScreenServices::Get().TrackAdsReward("skin_gift", 0, 1);
  if (DataController* data = DataController::Instance; data != nullptr && skinReceiver) {
    data->AddSkin(skinReceiver->id);
    data->gameData.currentSkin = skinReceiver->id;
  }
  AdReports::RewardEarnedLog("skin_gift");
  if (auto* screen = plat::GameObject::FindObjectOfType<GamePlayUIController>()) {
    screen->OnNextLevel(0);
    if (screen->coinFx != nullptr) screen->coinFx->SetActive(true);
  }
}

// Reads the balance for both the earned text and the count, so the caller must have stored the new
// coins first.
void WinState::SpawnEarnGoldEffect() {
  if (coinStart != nullptr && coinEnd != nullptr)
    CoinFlight::Spawn(transform(), coinTemplate, plat::RectTransform::CanvasPosition(coinStart),
                      plat::RectTransform::CanvasPosition(coinEnd), kCoinsFlying);
  ShowEarned();
  CountCoins(kFlightCountDelay);
}

void WinState::CountCoins(float delay) {
  if (CoinTweentext) CoinTweentext.Kill();
  if (coinText == nullptr || DataController::Instance == nullptr) return;
  // Counts from the number on display to the stored balance. The tween is linked to the panel's
  // object because its callback uses this panel directly.
  CoinTweentext = plat::Tween::ValueInt(UiFactory::AsInt(coinText), DataController::Instance->Coin(), kCountSeconds,
                                        [this](int v) {
                                          coinText->text = std::to_string(v);
                                          CoinTweentext = plat::Tween();
                                        })
                      .SetDelay(delay)
                      .SetEase(plat::Ease::Linear)
                      .SetLink(gameObject());
}

}  // namespace game
