#pragma once
// The reward panel: one item per reward; claim grants them all, once (the panel stays up
// while it animates away, and taps on claim then must not pay again).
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

 private:
  bool claimed_ = false;
};

}  // namespace game
