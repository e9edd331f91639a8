/*
 * Drops tower floors into their slots under gravity. Slots are counted over active children that
 * carry a BlockObject, in sibling order, so hiding or removing one lowers the goal of those after
 * it.
 */
#include "game/play/FloorStack.h"

#include <algorithm>

#include "game/play/BlockObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace game {

bool FloorStack::settled() const {
  int slot = 0;
  for (int i = 0; i < transform()->childCount(); ++i) {
    const plat::Transform* floor = transform()->GetChild(i);
    const plat::GameObject* g = floor->gameObject();
    if (!g->activeSelf() || g->GetComponent<BlockObject>() == nullptr) continue;
    if (floor->localPosition.y > baseY + floorHeight * float(slot++)) return false;
  }
  return true;
}

void FloorStack::Update() {
  const float dt = plat::Time::deltaTime();
  std::vector<std::pair<plat::Transform*, float>> stillFalling;
  int slot = 0;
  for (int i = 0; i < transform()->childCount(); ++i) {
    plat::Transform* floor = transform()->GetChild(i);
    plat::GameObject* g = floor->gameObject();
    if (!g->activeSelf() || g->GetComponent<BlockObject>() == nullptr) continue;
    const float goal = baseY + floorHeight * float(slot++);
    float& y = floor->localPosition.y;
    if (y <= goal) {
      // A floor found below its slot is lifted at once; only downward moves are animated.
      y = goal;
      continue;
    }
    float speed = 0;
    for (const auto& [t, v] : falling_)
      if (t == floor) speed = v;
    // Speed carries over between frames: with gravity 9000 and steps of 0.02 s, a floor falls 3.6
    // units, then 7.2.
    speed += gravity * dt;
    y = std::max(goal, y - speed * dt);
    if (y > goal) stillFalling.emplace_back(floor, speed);
  }
  falling_ = std::move(stillFalling);
}

}  // namespace game
