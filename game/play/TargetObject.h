#pragma once
// The level's target next to its BaseObject: the bird to rescue or the cage to open.
#include "game/play/IMessageHandle.h"
#include "platform/engine/Component.h"

namespace plat {
class SkeletonAnimation;
}

namespace game {

class TargetObject : public plat::Component, public IMessageHandle {
 public:
  enum class TYPE_TARGET : int { tg_0 = 0, tg_1 = 1, tg_2 = 2, tg_3 = 3 };

  plat::GameObject* toolTip = nullptr;
  plat::SkeletonAnimation* saPlayer = nullptr;
  TYPE_TARGET type_target = TYPE_TARGET::tg_0;
  plat::GameObject* cage = nullptr;
  plat::GameObject* obj_break_fx = nullptr;

  void Start() override;
  void OnDestroy() override;
  void Handle(const Message& message) override;
  plat::Routine SaveBaby();
};

}  // namespace game
