/*
 * Runs one floor of a tower. InitData sets the lock and builds the floor's objects from templates
 * held by the level, entering them in this floor's list, the tower's list and, for enemies, the
 * level's list. Triggers and clicks then offer the floor to the player, unless `locked` is set.
 * When the player leaves an emptied floor, the disappear animation starts, and the animator's
 * event ends in OnDisAppearDone, which destroys the floor. The level, and `tower` if there is one,
 * must be set before InitData.
 */
#include "game/play/BlockObject.h"

#include <string>
#include <vector>

#include "game/data/StringEnum.h"
#include "game/play/BaseObject.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLayout.h"
#include "game/play/Locked.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "platform/render/Text.h"
#include "game/play/TowerEnemy.h"
#include "game/rules/ObjectKind.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/UiRaycast.h"
#include "platform/physics/Collider2D.h"
#include "platform/system/Log.h"

namespace game {

void BlockObject::Awake() {
  // The floor is removed by this event and not by a timer, so it lasts as long as the animation
  // needs.
  if (animator) animator->AddEventHandler("OnDisAppearDone", [this] { OnDisAppearDone(); });
}

std::optional<std::array<int, 4>> BlockObject::GetIndexInit(int count) { return LevelLayout::IndexInit(count); }

float BlockObject::GetSizeTextInit(int count) { return LevelLayout::SizeTextInit(count); }

bool BlockObject::IsInLayerMask(int layer, int layerMask) { return plat::UiRaycast::IsInLayerMask(layer, layerMask); }

void BlockObject::InitData(const Block& block) {
  listObject.clear();
  const bool isLocked = block.typeBlock == Block::TYPE_LOCKED;
  if (lockObject) lockObject->SetActive(isLocked);
  locked = isLocked;
  if (lockScript) lockScript->SetEnabled(isLocked);

  const int n = int(block.data.size());
  auto layout = GetIndexInit(n);
  const float factor = GetSizeTextInit(n);
  // An empty floor still gets its lock state and a cleared list, but the stand point stays where
  // it was.
  if (n == 0) return;
  if (!layout) {
    plat::Log::Error("BlockObject: a floor holds at most 4 objects, got " + std::to_string(n));
    return;
  }
  const auto& slots = *layout;
  // The player stands beside the object in the first used slot, at a fixed offset.
  if (playerTranform && listObjectTranform[slots[0]])
    playerTranform->localPosition = listObjectTranform[slots[0]]->localPosition + plat::Vector3(kStandOffset, 0, 0);

  // Gathered for all objects before the first is made, because LabelWidth is handed the whole row.
  std::vector<float> labelX;
  for (int i = 0; i < n; ++i) labelX.push_back(listObjectTranform[slots[i]] ? listObjectTranform[slots[i]]->localPosition.x : 0);

  LevelController* level = LevelController::Instance;
  for (int i = 0; i < n; ++i) {
    const auto kind = ObjectKind::FromKey(block.data[i].typeObject);
    const int k = kind ? static_cast<int>(*kind) : -1;
    // The kind is tested first, so the -1 of an unknown key does not reach ListObject. A bad entry
    // is skipped and the rest of the floor is still built.
    if (!kind || level == nullptr || !level->ListObject[k]) {
      plat::Log::Error("BlockObject: no template for object kind \"" + block.data[i].typeObject + "\"");
      continue;
    }
    plat::Transform* slot = listObjectTranform[slots[i]];
    // Made under its parent slot, then placed on its position slot without rotation.
    plat::GameObject* made = plat::Instantiate(level->ListObject[k], listObjectTranform[LevelLayout::ParentSlot(n, i)]);
    made->transform()->SetPosition(slot->position());
    made->transform()->localRotationZ = 0;
    made->transform()->localScale = plat::Vector3(1, 1, 1);
    BaseObject* o = made->GetComponent<BaseObject>();
    if (o == nullptr) {
      plat::Log::Error("BlockObject: the template of \"" + block.data[i].typeObject + "\" has no BaseObject");
      continue;
    }
    // Decided by the type set on the template, not by the key in the block data. With several
    // targets the last one made becomes targetlevel.
    if (const auto objectKind = ObjectKind::FromKey(o->type); objectKind && ObjectKind::IsEnemy(*objectKind))
      level->listEnemy.emplace_back(o);
    else if (objectKind && ObjectKind::IsTarget(*objectKind))
      level->targetlevel = o->transform();
    listObject.emplace_back(o);
    o->point = block.data[i].point;
    o->UpdatePoint();
    if (o->pointText) {
      // Only the planned size; the label itself is scaled once, at the end of the loop, after its
      // position and box have been set from this value.
      const float font = o->pointText->fontSize * factor;
      o->pointText->transform()->localPosition += plat::Vector3(0, LevelLayout::LabelShiftY(i, font), 0);
      PlayArt::FitLabel(o->pointText, {LevelLayout::LabelWidth(labelX, i), LevelLayout::LabelBoxHeight(font)});
    }
    // Tests the slot number, not the loop index, so the flag depends on the layout chosen for this
    // count.
    if (slots[i] == 3) o->finalOfBlock = true;
    if (tower) tower->listObject.emplace_back(o);
    if (o->pointText) o->pointText->fontSize *= factor;
  }
}

// Drops references to destroyed objects first, so the count covers only those still present.
int BlockObject::ObjectCount() {
  std::erase_if(listObject, [](const plat::Ref<BaseObject>& r) { return !r; });
  return int(listObject.size());
}

void BlockObject::ShowGlow(bool on) {
  if (glowObject) glowObject->SetActive(on);
}

void BlockObject::OnTriggerEnter2D(plat::Collider2D* other) {
  // Only the collider tagged for floor checks counts. A locked floor does not become nextFloor
  // here and does not glow.
  if (other == nullptr || !other->CompareTag(StringEnum::TAG_CHECK_FLOOR) || locked) return;
  if (Player::Instance) Player::Instance->nextFloor = this;
  ShowGlow(true);
}

void BlockObject::OnTriggerExit2D(plat::Collider2D* other) {
  if (other == nullptr || !other->CompareTag(StringEnum::TAG_CHECK_FLOOR) || locked) return;
  if (Player::Instance) Player::Instance->nextFloor = nullptr;
  ShowGlow(false);
}

void BlockObject::OnMouseDown() {
  Player* player = Player::Instance;
  if (player == nullptr || !player->canDragChangeBlock || !canClick) return;
  // A press on the interface must not also send the player to the floor behind it.
  if (plat::UiRaycast::IsPointerOverUI(uiLayerMask)) return;
  if (locked || player->currentFloor.get() == this) return;
  // Started on the player, so the flight does not depend on this floor's own coroutines.
  player->StartCoroutine(player->FlyToNextBlock(this));
  ShowGlow(true);
  StartCoroutine(HideGlowAfter(0.25f));
}

plat::Routine BlockObject::HideGlowAfter(float delay) {
  co_await plat::Wait(delay);
  ShowGlow(false);
}

void BlockObject::OnPlayerInCome() {
  Player* player = Player::Instance;
  if (player && playerTranform) {
    player->transform()->SetPosition(playerTranform->position());
    // As a child of the stand point the player moves along with the floor.
    player->transform()->SetParent(playerTranform, true);
  }
  ShowGlow(false);
}

void BlockObject::OnPlayerLeave() {
  // Beating the last object does not remove the floor by itself here; it goes when the player
  // steps off.
  if (ObjectCount() == 0) OnDisAppear();
}

void BlockObject::OnAppear() {
  if (animator) animator->SetEnabled(true);
  if (disappearFx) {
    disappearFx->SetActive(false);  // restart its effect
    disappearFx->SetActive(true);
  }
  if (animator) animator->Play("BlockAppear");
}

// Only starts the animation; the floor and its references stay valid until OnDisAppearDone.
void BlockObject::OnDisAppear() {
  if (animator) {
    animator->SetEnabled(true);
    animator->Play("BlockDisAppear");
  }
  if (disappearFx) disappearFx->SetActive(true);
}

// Plays the same animation as OnDisAppear but leaves disappearFx alone.
plat::Routine BlockObject::OnDisAppearDelay(float delay) {
  if (delay > 0) co_await plat::Wait(delay);  // no delay: at once, not a frame later
  if (animator) {
    animator->SetEnabled(true);
    animator->Play("BlockDisAppear");
  }
}

void BlockObject::OnDisAppearDone() { plat::Destroy(gameObject()); }

void BlockObject::Unlock() {
  // From here on triggers and clicks accept the floor.
  locked = false;
  if (unlockFx) unlockFx->SetActive(true);
  if (lockObject) lockObject->SetActive(false);
}

}  // namespace game
