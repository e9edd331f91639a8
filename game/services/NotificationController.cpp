/*
 * Turns notification messages into pop-ups placed under the safe area. Enabling the controller
 * starts a delayed subscription; each message then queues the creation of a pop-up, and a callback
 * writes the text into it. The shop takes the same path without a callback.
 */
#include "game/services/NotificationController.h"

#include "game/play/MessageManager.h"
#include "game/services/Notification.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Ref.h"
#include "platform/system/Log.h"

namespace game {

void NotificationController::Awake() { ClaimInstance(true); }

void NotificationController::OnEnable() {
  // Re-enabling must not start a second subscription, and an object that is not the claimed
  // instance must not subscribe at all.
  if (started_ || Instance != this) return;
  started_ = true;
  StartCoroutine(SubscribeLater());
}

void NotificationController::OnDestroy() {
  if (subscribed_ && MessageManager::Instance) {
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnNotification, this);
  }
}

plat::Routine NotificationController::SubscribeLater() {
  co_await plat::Wait(SUBSCRIBE_DELAY);
  if (MessageManager::Instance) {
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnNotification, this);
    subscribed_ = true;
  }
}

void NotificationController::Place(const plat::Template& asset, std::function<void(plat::GameObject*)> then) {
  // Asset loads complete later, on the main thread.
  plat::Ref<NotificationController> self(this);
  plat::MainThread::Post([self, asset, then = std::move(then)] {
    // The controller may be destroyed between posting and running, and its safeArea is needed
    // below.
    if (!self) return;
    if (!asset) {
      plat::Log::Info("Asset not exits");
      return;
    }
    plat::GameObject* obj = plat::Instantiate(asset, self->safeArea);
    if (then && obj) then(obj);
  });
}

void NotificationController::Handle(const Message& message) {
  if (message.type != TeeMessageType::OnNotification) return;
  plat::Log::Info("Nhận được message thông báo ");
  // Copied out because the callback runs later, when the message may no longer exist.
  const std::string text = message.Text(0);
  Place(noticeTemplate, [text](plat::GameObject* obj) {
    if (auto* n = obj->GetComponentInChildren<Notification>(true)) n->DisplayNotificaton(text);
  });
}

void NotificationController::ShowShop() { Place(shopTemplate, {}); }

}  // namespace game
