#pragma once
// One reward on the reward panel: its icon and "x" + quantity.
#include <string>

#include "game/data/Reward.h"
#include "platform/engine/Component.h"

namespace plat {
class Text;
class Image;
}  // namespace plat

namespace game {


class RewardItem : public plat::Component {
 public:
  Reward reward;
  plat::Image* rewardIcon = nullptr;
  plat::Text* quantity = nullptr;

  void Display();
  // 12500 -> "12.500": groups of three digits separated by dots.
  static std::string FormatQuantity(int quantity);

  void Start() override { Display(); }
};

}  // namespace game
