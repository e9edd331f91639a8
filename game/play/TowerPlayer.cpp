/*
 * Grows and collapses the hero's tower around numberCurrentBlock, which is both the number of
 * floors shown and the index of the next one. Start sets it to 1 for the first floor, AddFloor
 * shows the floor at that index and then raises it, and the death message takes down the floors
 * below it.
 */
#include "game/play/TowerPlayer.h"

#include "game/play/BlockObject.h"
#include "game/play/MessageManager.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace game {

void TowerPlayer::Start() {
  if (MessageManager::Instance) MessageManager::Instance->AddSubcriber(TeeMessageType::OnPlayerDie, this);
  if (!listBlock.empty() && listBlock[0]) listBlock[0]->OnPlayerInCome();
  numberCurrentBlock = 1;
}

void TowerPlayer::OnDestroy() {
  if (MessageManager::Instance) MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnPlayerDie, this);
}

void TowerPlayer::AddFloor() {
  if (numberCurrentBlock < 0 || numberCurrentBlock >= int(listBlock.size()) || !listBlock[numberCurrentBlock]) {
    plat::Log::Error("TowerPlayer: no floor left to grow");
    return;
  }
  BlockObject* block = listBlock[numberCurrentBlock].get();
  block->gameObject()->SetActive(true);
  block->OnAppear();
  numberCurrentBlock++;
}

void TowerPlayer::ChangeFromTowerEnemy() {
  if (appearFx) appearFx->SetActive(true);
}

void TowerPlayer::Handle(const Message& message) {
  if (message.type != TeeMessageType::OnPlayerDie) return;
  // The delay grows with the index, so the bottom floor goes first: with three floors shown,
  // floors 0, 1 and 2 start after 0, 0.5 and 1 s.
  for (int i = numberCurrentBlock - 1; i >= 0; --i) {
    if (i < int(listBlock.size()) && listBlock[i])
      listBlock[i]->StartCoroutine(listBlock[i]->OnDisAppearDelay(float(i) * kCollapseStep));
  }
}

}  // namespace game
