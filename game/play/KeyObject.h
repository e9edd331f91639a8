#pragma once
// A key: once touched it flies to what it opens (every locked floor, or the screen's key
// slot for the caged target) and dies there.
#include "game/play/BaseObject.h"

namespace plat {
class Collider2D;
class SpriteRenderer;
}  // namespace plat

namespace game {

class BlockObject;

class KeyObject : public BaseObject {
 public:
  static constexpr float kWaitBeforeFlight = 1.0f;
  static constexpr float kFlightTime = 0.5f;
  static constexpr float kUnlockDelay = 0.5f;
  static constexpr const char* kKeySlotName = "KeyObjectTransform";  // the gameplay screen's key slot

  plat::SpriteRenderer* image = nullptr;
  plat::Collider2D* collider = nullptr;
  bool openBlock = false;  // true: opens locked floors; false: opens the caged target
  plat::GameObject* fx = nullptr;

  void OnInteract() override;

  // A flight is under way (drivers wait for the key to arrive before the next move).
  bool flying() const { return flights_ > 0; }

 private:
  plat::Routine FlyToKeySlot();
  plat::Routine FlyToBlock(plat::Ref<BlockObject> block);
  // Eases the key toward `goal` for the flight time, then snaps onto it.
  plat::Routine MoveTo(plat::Ref<plat::Transform> goal);
  plat::Vector3 GoalPoint(const plat::Transform* goal) const;
  void HideKey();
  int flights_ = 0;
};

}  // namespace game
