/*
 * Shows the coin balance and animates it towards each new value. The first enable writes the
 * balance at once and subscribes to coin messages after a short wait. Each message then starts a
 * delayed count from the displayed number to the balance held by the data controller, so the
 * message serves only as a signal.
 */
#include "game/ui/CoinListener.h"

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UiFactory.h"
#include "game/ui/ScreenServices.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"

namespace game {

void CoinListener::OnEnable() {
  if (started_) return;
  started_ = true;
  StartCoroutine(StartUp());
}

plat::Routine CoinListener::StartUp() {
  DataController* data = DataController::Instance;
  // The icon shows from an unlocked level of 10 upwards; this is decided once here and not on
  // later coin changes.
  if (plusIcon != nullptr) plusIcon->SetActive(data != nullptr && data->gameData.maxLevelUnlock > 9);
  if (coinText != nullptr && data != nullptr) coinText->text = std::to_string(data->Coin());
  co_await plat::Wait(kSubscribeDelay);
  if (MessageManager::Instance != nullptr) {
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnCoinChange, this);
    subscribed_ = true;
  }
}

void CoinListener::OnDestroy() {
  // Removes the subscription only if the wait in StartUp was completed.
  if (subscribed_ && MessageManager::Instance != nullptr)
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnCoinChange, this);
  subscribed_ = false;
  if (CoinTweentext) CoinTweentext.Kill();
}

void CoinListener::Handle(const Message& message) {
  if (message.type != TeeMessageType::OnCoinChange || coinText == nullptr || DataController::Instance == nullptr) return;
  // A count still waiting out its delay is stopped here, so it cannot write an outdated balance
  // after the new one.
  if (CoinTweentext) CoinTweentext.Kill();
  if (AudioManager::Instance != nullptr)
    AudioManager::Instance->PlaySound(AudioManager::Instance->sfx_collect_coins, TypeAudio::system, true);
  // Starts from the number on screen: if it shows 120 and the balance is 150, it holds 120 for 0.8
  // s, then reaches 150 at 1.3 s. The link ties the tween to this object, because the callback
  // uses its members.
  CoinTweentext = plat::Tween::ValueInt(UiFactory::AsInt(coinText), DataController::Instance->Coin(), kCountSeconds,
                                        [this](int v) {
                                          coinText->text = std::to_string(v);
                                          CoinTweentext = plat::Tween();
                                        })
                      .SetDelay(kCountDelay)
                      .SetEase(plat::Ease::Linear)
                      .SetLink(gameObject());
}

void CoinListener::OnClickOpenShop() { ScreenServices::Get().ShowShop(); }

}  // namespace game
