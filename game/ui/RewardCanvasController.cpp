/*
 * Fills the reward area with an item per reward when the panel starts and pays the rewards out on
 * claim. Claiming adds coins or a random skin to the player's data and tells other code through
 * MessageManager. If coins were among the rewards, the main menu then flies coins from the panel.
 */
#include "game/ui/RewardCanvasController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/RewardItem.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"

namespace game {

void RewardCanvasController::Start() {
  hasEffectCoin = false;
  Display();
}

void RewardCanvasController::Display() {
  if (!rewardIcon) return;
  for (const Reward& r : rewards) {
    plat::GameObject* g = plat::Instantiate(rewardIcon, rewardArea != nullptr ? rewardArea : transform());
    if (auto* item = g->GetComponent<RewardItem>()) item->reward = r;
  }
  // As many columns as items (up to a full row), so one or two rewards sit in the middle.
  if (auto* grid = rewardArea != nullptr ? rewardArea->gameObject()->GetComponent<plat::GridLayoutGroup>() : nullptr) {
    // Setting 0 clears any fixed count before ColumnCount is asked for the fit. With a fit of 2,
    // one reward gives 1 column and five give 2; no rewards still give 1.
    grid->columns = 0;
    const int fit = grid->ColumnCount();
    grid->columns = std::clamp(static_cast<int>(rewards.size()), 1, std::max(fit, 1));
    grid->centerColumns = true;
    grid->SetLayout();
  }
}

void RewardCanvasController::OnClickClaimBtn() {
  if (claimed_) return;
  claimed_ = true;
  DataController* data = DataController::Instance;
  MessageManager* bus = MessageManager::Instance;
  for (const Reward& r : rewards) {
    if (r.id == "coin") {
      hasEffectCoin = true;
      if (data != nullptr) {
        // The total is changed and saved before the message goes out, so a receiver that reads it
        // gets the new one.
        data->gameData.coin += r.quantity;
        data->SaveData();
      }
      if (bus != nullptr)
        bus->SendMessage(Message(TeeMessageType::OnCoinChange, {std::string("earn"), r.source, r.sourceDetail, r.quantity}));
    } else if (r.id == "skin") {
      plat::Log::Info("Có Phần thưởng là skin");
      if (data == nullptr) continue;
      if (auto skin = data->GetRandomSkinWatchAds()) {
        data->AddSkin(skin->id);
        if (bus != nullptr)
          bus->SendMessage(Message(TeeMessageType::OnNotification, {plat::Localization::Get("txt_noti_give_skin")}));
      }
    }
  }
  OnClose();
}

// Doesn't remove the panel; the claim button does that through PopupCommon.
void RewardCanvasController::OnClose() {
  if (!hasEffectCoin) return;
  if (auto* menu = plat::GameObject::FindObjectOfType<MainMenuController>())
    menu->SpawnEarnGoldEffect(plat::RectTransform::CanvasPosition(transform()), kFlyingCoins);
}

}  // namespace game
