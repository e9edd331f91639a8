#pragma once
// One enemy tower: its floors, the objects on them, and the hidden hero tower that takes
// its place once it has been emptied.
#include <vector>

#include "game/rules/LevelRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class BaseObject;
class BlockObject;
class TowerPlayer;

class TowerEnemy : public plat::Component {
 public:
  std::vector<plat::Ref<BaseObject>> listObject;
  std::vector<plat::Ref<BlockObject>> listBlock;
  TowerPlayer* towerPlayer = nullptr;

  void InitData(const Tower& tower);
  void OnEnemyDie(BaseObject* baseObject);
  plat::Routine ChangeToPlayerTower();
};

}  // namespace game
