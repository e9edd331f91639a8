/*
 * Sends a key to what it opens once the hero interacts with it. OnInteract scans the Locked
 * markers and starts a coroutine per match: to the screen's key slot for a caged target, or to a
 * locked floor. Both wait, fly through MoveTo, hide the key, trigger their effect and end in
 * OnDie, with flights_ counting those still running.
 */
#include "game/play/KeyObject.h"

#include <algorithm>

#include "game/play/BlockObject.h"
#include "game/play/IGamePlayScreen.h"
#include "game/play/LevelController.h"
#include "game/play/Locked.h"
#include "platform/render/SpriteRenderer.h"
#include "game/play/TargetObject.h"
#include "game/rules/ObjectKind.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/system/Log.h"

namespace game {

void KeyObject::OnInteract() {
  plat::Log::Info("Cho key bay vào vị trí cần bay vào");
  if (collider) collider->isTrigger = true;
  for (Locked* marker : plat::GameObject::FindObjectsOfType<Locked>()) {
    plat::GameObject* owner = marker->gameObject();
    // openBlock decides the kind of key: without it only tg_3 objects match, with it only locked
    // floors. A marker on any BaseObject is never treated as a floor.
    if (BaseObject* o = owner->GetComponent<BaseObject>()) {
      if (ObjectKind::FromKey(o->type) == KeyValueObject::tg_3 && !openBlock) StartCoroutine(FlyToKeySlot());
      continue;
    }
    BlockObject* block = owner->GetComponent<BlockObject>();
    if (block && block->locked && openBlock) StartCoroutine(FlyToBlock(block));
  }
}

// Where the key is to go, in the world it flies in: an interface element (the screen's key
// slot) is taken from the screen through the camera, so the key meets it where it is drawn.
plat::Vector3 KeyObject::GoalPoint(const plat::Transform* goal) const {
  const auto* rect = goal->gameObject()->GetComponent<plat::RectTransform>();
  const plat::Canvas* canvas = rect ? rect->canvas() : nullptr;
  plat::Camera* cam = plat::Camera::main();
  if (canvas == nullptr || !canvas->isScreenLaidOut() || cam == nullptr) return goal->position();
  // Screen-laid-out canvas units are reference screen pixels.
  plat::Vector3 screen = plat::RectTransform::CanvasPosition(goal);
  plat::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The key keeps its own depth; only x and y come from the screen point.
  world.z = transform()->position().z;
  return world;
}

plat::Routine KeyObject::MoveTo(plat::Ref<plat::Transform> goal) {
  float elapsed = 0;
  while (elapsed < kFlightTime && goal) {
    // Each step starts from the current position, so the moves compound and the key closes in
    // faster than a straight glide. From 0.5 s on the factor is 1 and it sits on the goal, which
    // is looked up again every frame in case it moves.
    transform()->SetPosition(
        plat::Vector3::Lerp(transform()->position(), GoalPoint(goal.get()), std::clamp(elapsed * 2.0f, 0.0f, 1.0f)));
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  // Lands exactly on the goal even if the flight time ran out before the factor reached 1.
  if (goal) transform()->SetPosition(GoalPoint(goal.get()));
}

void KeyObject::HideKey() {
  if (image) image->SetEnabled(false);
  if (fx) fx->SetActive(false);
}

plat::Routine KeyObject::FlyToKeySlot() {
  flights_++;
  // The slot belongs to the gameplay screen; without the screen the key finishes in place.
  plat::GameObject* slot = plat::GameObject::Find(kKeySlotName);
  plat::Ref<plat::Transform> goal = slot ? slot->transform() : transform();
  co_await plat::Wait(kWaitBeforeFlight);
  plat::Log::Info("Start move");
  co_await MoveTo(goal);
  HideKey();
  for (TargetObject* target : plat::GameObject::FindObjectsOfType<TargetObject>()) {
    if (target->type_target == TargetObject::TYPE_TARGET::tg_3) {
      if (target->saPlayer) target->saPlayer->SetAnimation(0, "get_key", false);
      // Only the first tg_3 target found plays the animation.
      break;
    }
  }
  if (LevelController::Instance && LevelController::Instance->gamePlayUI)
    LevelController::Instance->gamePlayUI->PlayAnimation("GiveKeyObjectAnimation");
  flights_--;
  OnDie();
}

plat::Routine KeyObject::FlyToBlock(plat::Ref<BlockObject> block) {
  flights_++;
  co_await plat::Wait(kWaitBeforeFlight);
  plat::Log::Info("Start move");
  // The floor may be gone after any wait, so it is tested again before each use; the key still
  // hides and finishes without it.
  if (block) co_await MoveTo(plat::Ref<plat::Transform>(block->transform()));
  HideKey();
  if (block && block->unlockFx) block->unlockFx->SetActive(true);
  // The unlock effect gets this long to play before the floor itself opens.
  co_await plat::Wait(kUnlockDelay);
  if (block) block->Unlock();
  flights_--;
  OnDie();
}

}  // namespace game
