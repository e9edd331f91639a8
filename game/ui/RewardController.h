#pragma once
// The persistent reward channel: each OnReceiverReward opens a reward panel with its rewards.
#include <string>

#include "game/play/IMessageHandle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"

namespace plat {
class Transform;
}

namespace game {

class RewardController : public plat::SingleInstance<RewardController>, public IMessageHandle {
 public:
  static inline RewardController* Instance = nullptr;
  static constexpr float kSubscribeDelay = 0.5f;
  static constexpr const char* kDefaultPanelKey = "RewardPopUp";

  plat::Transform* safeArea = nullptr;  // parent of the panels

  // The content key of the panel template (setting "reward-panel-key").
  static std::string PanelKey();

  void Handle(const Message& message) override;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  plat::Routine SubscribeLater();
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
