#pragma once
// Coins that fly along a randomly bent two-anchor spline from one point to another and ring
// when they land; shared by the win panel and the main menu.
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"

namespace game {

class CoinFlight {
 public:
  // `count` coins under `parent`; coin i leaves after 0.1 i s and flies 1.0 + 0.1 i s.
  // `from` and `to` are canvas positions (plat::RectTransform::CanvasPosition).
  static void Spawn(plat::Transform* parent, const plat::Template& coinTemplate, plat::Vector3 from, plat::Vector3 to,
                    int count);
};

}  // namespace game
