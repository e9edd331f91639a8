#pragma once
// A tower of the hero: shows one floor when it starts, grows a floor for every enemy floor
// the hero clears, and crumbles floor by floor when the hero dies.
#include <vector>

#include "game/play/IMessageHandle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class BlockObject;

class TowerPlayer : public plat::Component, public IMessageHandle {
 public:
  static constexpr float kCollapseStep = 0.5f;

  int numberCurrentBlock = 0;
  std::vector<plat::Ref<BlockObject>> listBlock;
  plat::GameObject* appearFx = nullptr;

  void Start() override;
  void OnDestroy() override;

  void AddFloor();
  void ChangeFromTowerEnemy();
  void Handle(const Message& message) override;
};

}  // namespace game
