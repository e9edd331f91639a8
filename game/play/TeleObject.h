#pragma once
// A teleport: touching a working one moves the hero to every other teleport of the level;
// a second later both die.
#include "game/play/BaseObject.h"

namespace game {

class Player;

class TeleObject : public BaseObject {
 public:
  static constexpr float kDestroyDelay = 0.5f;

  bool cantele = true;

  void OnInteract() override;
  void OnDie() override;

  // The teleport has been used and waits for its death (drivers wait for it).
  bool busy() const { return busy_; }

 private:
  plat::Routine AftterTele(plat::Ref<TeleObject> destination, plat::Ref<BlockObject> sourceFloor,
                           bool heroStaysThere);
  plat::Routine AllowDragAfter(float delay);
  // The hero has met an object other than a teleport since it touched this one.
  bool MeetsAnotherObject(const Player& hero, const TeleObject& destination) const;
  bool busy_ = false;
};

}  // namespace game
