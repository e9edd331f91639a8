#pragma once
// The reward panel: one item per reward; claim grants them all.
#include <vector>

#include "game/data/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class RewardCanvasController : public plat::Component {
 public:
  static constexpr int kFlyingCoins = 10;

  plat::Transform* rewardArea = nullptr;
  plat::Template rewardIcon;  // a RewardItem
  std::vector<Reward> rewards;
  bool hasEffectCoin = false;

  void Display();
  void OnClickClaimBtn();
  void OnClose();

  // The panel's items are made when it starts, after the rewards have been handed over.
  void Start() override;
};

}  // namespace game
