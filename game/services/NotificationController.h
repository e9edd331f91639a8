#pragma once
// Turns OnNotification messages into notice pop-ups under the safe area and opens the coin shop.
// The two pop-up assets are templates handed in by the screens (the content loader's entries);
// an empty template is an asset that did not load.
#include "game/play/IMessageHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"

namespace game {

class NotificationController : public plat::SingleInstance<NotificationController>, public IMessageHandle {
 public:
  static inline NotificationController* Instance = nullptr;
  static constexpr float SUBSCRIBE_DELAY = 0.5f;

  plat::Transform* safeArea = nullptr;
  plat::Template noticeTemplate;  // carries a Notification
  plat::Template shopTemplate;

  void Handle(const Message& message) override;
  void ShowShop();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  plat::Routine SubscribeLater();
  void Place(const plat::Template& asset, std::function<void(plat::GameObject*)> then);
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
