#include "game/play/TeleObject.h"

#include <algorithm>
#include <vector>

#include "game/play/BlockObject.h"
#include "game/play/Player.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/system/Log.h"

namespace game {

namespace {
// The floor three levels above the hero (hero -> slot -> slot container -> floor).
BlockObject* FloorAboveHero() {
  if (Player::Instance == nullptr) return nullptr;
  plat::Transform* t = Player::Instance->transform();
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  return t ? t->gameObject()->GetComponent<BlockObject>() : nullptr;
}
}  // namespace

bool TeleObject::MeetsAnotherObject(const Player& hero, const TeleObject& destination) const {
  const BaseObject* met = hero.currentObject.get();
  return met && !met->dead() && met != this && met != &destination && dynamic_cast<const TeleObject*>(met) == nullptr;
}

void TeleObject::OnInteract() {
  Player* hero = Player::Instance;
  if (!cantele || hero == nullptr) return;
  busy_ = true;
  std::vector<TeleObject*> others;
  for (TeleObject* other : plat::GameObject::FindObjectsOfType<TeleObject>())
    if (other != this && !other->dead()) others.push_back(other);
  for (TeleObject* other : others) {
    other->cantele = false;
    other->busy_ = true;
    plat::Transform* slot = other->transform()->parent();
    hero->transform()->SetParent(slot, true);
    hero->transform()->SetPosition(slot ? slot->position() : other->transform()->position());
    hero->canDragChangeBlock = true;
    // With three or more teleports the hero passes through each in turn and stays at the
    // last: only that arrival may carry it on, or several runs would start from one floor.
    StartCoroutine(AftterTele(other, GetBlock(), other == others.back()));
  }
  if (others.empty()) return;
  // The hero's floor follows it at once: landing over the next object, it meets that object
  // before the after-teleport step, and the encounter acts on the floor it stands on.
  hero->preFloor = GetBlock();
  hero->currentFloor = others.back()->GetBlock();
}

plat::Routine TeleObject::AftterTele(plat::Ref<TeleObject> destination, plat::Ref<BlockObject> sourceFloor,
                                     bool heroStaysThere) {
  plat::Log::Info("Sau khi dịch chuyển");
  co_await plat::Wait(0.1f);
  Player* hero = Player::Instance;
  if (hero && destination && heroStaysThere) {
    // The destination's own floor rather than the detector's last find: a locked floor
    // (reached only this way) never reports itself to the detector.
    hero->currentFloor = destination->GetBlock();
    hero->preFloor = sourceFloor;
    if (MeetsAnotherObject(*hero, *destination)) {
      // Landed on the slot of the first of three objects, over the next one's collider: that
      // encounter is under way and its outcome walks the floor on; the teleport must not
      // take its place as the hero's object, nor start a second run.
      hero->currentFloor = FloorAboveHero();
    } else {
      hero->currentObject = destination.get();
      if (destination->finalOfBlock) {
        StartCoroutine(AllowDragAfter(1.0f));
      } else {
        plat::Log::Info("Vẫn tiếp tục di chuyển");
        hero->StartCoroutine(hero->CheckFloor(0.1f));
        hero->currentFloor = FloorAboveHero();
      }
    }
  }
  co_await plat::Wait(1.0f);
  if (destination) destination->OnDie();
  OnDie();
}

plat::Routine TeleObject::AllowDragAfter(float delay) {
  co_await plat::Wait(delay);
  if (Player* hero = Player::Instance) {
    hero->currentFloor = FloorAboveHero();
    hero->canDragChangeBlock = true;
  }
}

void TeleObject::OnDie() {
  if (!MarkDead()) return;
  BlockObject* block = GetBlock();
  if (block) std::erase_if(block->listObject, [this](const plat::Ref<BaseObject>& r) { return r.get() == this || !r; });
  if (block && block->tower) block->tower->OnEnemyDie(this);
  if (auto* c = gameObject()->GetComponent<plat::Collider2D>()) c->SetEnabled(false);
  // The floor the hero stands on stays until the hero leaves it (the hero's own leave step
  // grows the tower then); removing it now would take the hero down with it.
  const bool heroOnIt = block && Player::Instance && Player::Instance->transform()->IsChildOf(block->transform());
  if (block && block->ObjectCount() == 0 && block->isBlockEnemy && !heroOnIt) {
    if (Player::Instance && Player::Instance->towerPlayer) Player::Instance->towerPlayer->AddFloor();
    block->OnPlayerLeave();
  }
  plat::Destroy(gameObject(), kDestroyDelay);
}

}  // namespace game
