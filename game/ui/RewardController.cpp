/*
 * Listens for OnReceiverReward from half a second after it is first enabled until it is destroyed.
 * Handle collects the rewards in the message, asks ContentLoader for the panel template and puts
 * them into the new panel, which shows and pays them itself.
 */
#include "game/ui/RewardController.h"

#include <vector>

#include "game/data/Reward.h"
#include "game/play/MessageManager.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/RewardCanvasController.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"

namespace game {

std::string RewardController::PanelKey() { return plat::Settings::GetOr("reward-panel-key", kDefaultPanelKey); }

void RewardController::Awake() { ClaimInstance(true); }

void RewardController::OnEnable() {
  if (started_) return;
  started_ = true;
  StartCoroutine(SubscribeLater());
}

plat::Routine RewardController::SubscribeLater() {
  co_await plat::Wait(kSubscribeDelay);
  if (MessageManager::Instance != nullptr) {
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnReceiverReward, this);
    subscribed_ = true;
  }
}

void RewardController::OnDestroy() {
  // If the controller goes away within the delay, it never subscribed and there is nothing to
  // remove.
  if (subscribed_ && MessageManager::Instance != nullptr)
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnReceiverReward, this);
  subscribed_ = false;
}

void RewardController::Handle(const Message& message) {
  if (message.type != TeeMessageType::OnReceiverReward) return;
  std::vector<Reward> rewards;
  for (size_t i = 0; i < message.data.size(); ++i)
    if (const Reward* r = message.Get<Reward>(i)) rewards.push_back(*r);
  // The template may arrive later, so the callback holds a Ref and its own copy of the rewards;
  // once the controller is gone, the Ref gives null.
  plat::Ref<RewardController> self(this);
  ContentLoader::LoadTemplate(PanelKey(), [self, rewards](const plat::Template* panel) {
    RewardController* s = self.get();
    if (panel == nullptr || !*panel || s == nullptr) {
      plat::Log::Info("Asset not exits");
      return;
    }
    plat::GameObject* g = plat::Instantiate(*panel, s->safeArea);
    if (auto* canvas = g->GetComponentInChildren<RewardCanvasController>(true))
      canvas->rewards.insert(canvas->rewards.end(), rewards.begin(), rewards.end());
  });
}

}  // namespace game
