/*
 * Gives level objects their power label, animations and shared death. OnDie runs once per object:
 * it takes the object off its floor, tells the level and then the tower, and starts timed steps
 * that hide the body and fly the label to the hero. The game object outlives those steps and is
 * destroyed last. Body, label and effects are optional, so each use tests them.
 */
#include "game/play/BaseObject.h"

#include <algorithm>

#include "game/play/BlockObject.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "game/play/PointFormat.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "game/play/TowerEnemy.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"

namespace game {

// The first label depends on the kind and the multiply flag; UpdatePoint later writes just the
// grouped number.
void BaseObject::Start() {
  if (pointText) pointText->text = PointFormat::ObjectLabel(point, type, isObjectMultiply);
}

void BaseObject::UpdatePoint() {
  if (pointText) pointText->text = PointFormat::Grouped(point);
}

void BaseObject::SetPoint(float value) {
  point = value;
  UpdatePoint();
}

BlockObject* BaseObject::GetBlock() const {
  const plat::Transform* t = transform();
  // Stops early when the parent chain is shorter than three, and the result is then null.
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  return t ? t->gameObject()->GetComponent<BlockObject>() : nullptr;
}

int BaseObject::GetDistance() const { return PointFormat::DigitCount(Player::Instance ? Player::Instance->point : 0); }

void BaseObject::PlayAnim(std::string anim, bool isLoop, float delay) {
  if (delay <= 0) {
    SetAnimNow(anim, isLoop);
    return;
  }
  StartCoroutine(PlayAnimAfter(std::move(anim), isLoop, delay));
}

// Takes the name by value because the coroutine still needs it after the caller's string is gone.
plat::Routine BaseObject::PlayAnimAfter(std::string anim, bool isLoop, float delay) {
  co_await plat::Wait(delay);
  SetAnimNow(anim, isLoop);
}

void BaseObject::SetAnimNow(const std::string& anim, bool isLoop) {
  if (saPlayer && saPlayer->AnimationName() != anim) saPlayer->SetAnimation(0, anim, isLoop);
}

bool BaseObject::MarkDead() {
  if (dead_) return false;
  dead_ = true;
  return true;
}

void BaseObject::OnDie() {
  // A second death (a key that opened two floors) must not report the object twice.
  if (!MarkDead()) return;
  if (!impactSound.empty()) LevelController::PlaySound(impactSound, SoundChannel::system);
  if (UndisplayOnDestroy) StartCoroutine(HideBodyAfter(kUndisplayDelay));
  if (impactEffect) impactEffect->SetActive(true);
  BlockObject* block = GetBlock();
  // Also drops references whose object is gone. This comes before the level and tower are told, so
  // they find the floor's list without this object.
  if (block) std::erase_if(block->listObject, [this](const plat::Ref<BaseObject>& r) { return r.get() == this || !r; });
  if (LevelController::Instance) LevelController::Instance->OnEnemyDie(this);
  if (block && block->tower) block->tower->OnEnemyDie(this);
  // The object stays in the scene for another 1.5 seconds and must not be touched in that time.
  if (auto* c = gameObject()->GetComponent<plat::Collider2D>()) c->SetEnabled(false);
  if (Player::Instance && Player::Instance->pointText)
    StartCoroutine(PointMoveToPlayer(Player::Instance->pointText->transform()));
  // Later than the body hiding (0.3 s) and the label flight (about 0.5 s), both of which run on
  // this component.
  plat::Destroy(gameObject(), kDestroyDelay);
}

plat::Routine BaseObject::HideBodyAfter(float delay) {
  co_await plat::Wait(delay);
  if (saPlayer) plat::Destroy(saPlayer->gameObject());
  if (square) plat::Destroy(square->gameObject());
  // Cleared so that a delayed animation finds null in SetAnimNow and not a destroyed body.
  saPlayer = nullptr;
  square = nullptr;
}

plat::Routine BaseObject::PointMoveToPlayer(plat::Ref<plat::Transform> target) {
  co_await plat::Wait(0.25f);
  float elapsed = 0;
  while (elapsed < 0.25f) {
    if (!target || pointText == nullptr) break;
    // Worked out again each frame, as the hero may move or gain digits: three digits put the goal
    // 0.3 to the right.
    plat::Vector3 goal = target->position() + plat::Vector3(0.1f * float(GetDistance()), 0, 0);
    plat::Transform* label = pointText->transform();
    // Starts from the label's current position, not its first one, so the flight speeds up: at
    // 0.125 s the factor is 0.5 of what is left.
    label->SetPosition(plat::Vector3::Lerp(label->position(), goal, std::clamp(elapsed * 4.0f, 0.0f, 1.0f)));
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  if (pointText) pointText->gameObject()->SetActive(false);
}

}  // namespace game
