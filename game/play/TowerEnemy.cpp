#include "game/play/TowerEnemy.h"

#include <algorithm>
#include <string>

#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "platform/render/SpriteRenderer.h"
#include "game/play/TowerPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/system/Log.h"

namespace game {

void TowerEnemy::InitData(const Tower& tower) {
  for (size_t j = 0; j < tower.listBlock.size(); ++j) {
    if (j >= listBlock.size() || !listBlock[j]) {
      plat::Log::Error("TowerEnemy: the tower has no floor " + std::to_string(j));
      break;
    }
    listBlock[j]->gameObject()->SetActive(true);
    listBlock[j]->InitData(tower.listBlock[j]);
  }
}

void TowerEnemy::OnEnemyDie(BaseObject* baseObject) {
  auto it = std::find_if(listObject.begin(), listObject.end(),
                         [&](const plat::Ref<BaseObject>& r) { return r.get() == baseObject; });
  // Only a death that empties the tower captures it, and only once.
  if (it == listObject.end()) return;
  listObject.erase(it);
  std::erase_if(listObject, [](const plat::Ref<BaseObject>& r) { return !r; });
  if (!listObject.empty()) return;
  plat::Transform* t = transform();
  plat::Transform* next = t->parent() ? t->parent()->GetChild(t->GetSiblingIndex() + 1) : nullptr;
  if (next != nullptr && next->gameObject()->activeSelf()) {
    StartCoroutine(ChangeToPlayerTower());
    if (LevelController::Instance)
      LevelController::Instance->StartCoroutine(LevelController::Instance->NextTower());
  } else {
    plat::Log::Info("Hết rồi");
  }
}

plat::Routine TowerEnemy::ChangeToPlayerTower() {
  if (LevelController::Instance) LevelController::Instance->NoteTowerChange(+1);
  co_await plat::Wait(1.5f);
  // A teleport may have carried the hero onto a later tower, where it still walks its floor:
  // it goes home once that walk is over, as it would from a floor of this tower.
  while (Player::Instance && Player::Instance->walkingFloor()) co_await plat::NextFrame();
  for (plat::SpriteRenderer* image : gameObject()->GetComponentsInChildren<plat::SpriteRenderer>(false)) image->SetEnabled(false);
  for (auto& block : listBlock) {
    if (!block || block->glowObject == nullptr) continue;
    if (auto* glow = block->glowObject->GetComponent<plat::SpriteRenderer>()) glow->SetEnabled(false);
  }
  if (towerPlayer) {
    towerPlayer->gameObject()->SetActive(true);
    if (towerPlayer->appearFx) towerPlayer->appearFx->SetActive(true);
    if (Player::Instance) {
      // Taken off a floor of a later tower: that floor is a drop target again, as after
      // any other departure (the hero's stay had switched its collider off).
      BlockObject* left = Player::Instance->currentFloor.get();
      if (left && left->isBlockEnemy && left->tower != this && left->coll) left->coll->SetEnabled(true);
      Player::Instance->towerPlayer = towerPlayer;
      if (!towerPlayer->listBlock.empty()) Player::Instance->currentFloor = towerPlayer->listBlock[0];
    }
  }
  if (LevelController::Instance) LevelController::Instance->NoteTowerChange(-1);
}

}  // namespace game
