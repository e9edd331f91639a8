/*
 * Frames the level by shifting and scaling canvas rectangles. The opening coroutine drives
 * levelMain alone and blocks hero dragging until it ends. The closing zoom runs two coroutines
 * side by side, one scaling canvas and one shifting rf, and the shifting one raises the dark layer
 * once it has finished.
 */
#include "game/play/CamFollow.h"

#include <algorithm>

#include "game/play/LevelLayout.h"
#include "game/play/Player.h"
#include "game/play/RectOffsets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

plat::Routine CamFollow::FollowTargetStartLevel(plat::Vector2 target) {
  opening_ = true;
  if (Player::Instance) Player::Instance->canDragChangeBlock = false;
  const plat::Vector2 start = target * 2.0f;
  if (levelMain) {
    levelMain->SetOffsets(start, start);
    levelMain->transform()->localScale = plat::Vector3(kOpeningScale, kOpeningScale, kOpeningScale);
  }
  // The enlarged level rests at its starting offset for one second before it glides, so dragging
  // stays blocked for about two seconds in all.
  co_await plat::Wait(1.0f);
  float elapsed = 0;
  while (elapsed < 1.0f) {
    if (levelMain) {
      float glide = std::clamp(elapsed, 0.0f, 1.0f);
      plat::Vector2 offset(Lerp(start.x, 0, glide), Lerp(start.y, 0, glide));
      levelMain->SetOffsets(offset, offset);
      // Scaling runs at twice the pace of the glide: at 0.25 s it is halfway, at 1.25, and from
      // 0.5 s on it stays at 1 while the offset is still moving.
      float s = Lerp(kOpeningScale, 1.0f, std::clamp(2.0f * elapsed, 0.0f, 1.0f));
      levelMain->transform()->localScale = plat::Vector3(s, s, s);
    }
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  // The loop ends before a frame with glide at 1 is drawn, so the exact resting offset is set
  // here.
  if (levelMain) levelMain->SetOffsets({0, 0}, {0, 0});
  if (Player::Instance) Player::Instance->canDragChangeBlock = true;
  opening_ = false;
}

void CamFollow::FollowPlayer(int numberBlock) {
  StartCoroutine(ScaleOverTime(plat::Vector3(kZoomScale, kZoomScale, kZoomScale), kZoomTime));
  StartCoroutine(TransformOverTime(numberBlock, kZoomTime));
}

plat::Routine CamFollow::ScaleOverTime(plat::Vector3 targetScale, float duration) {
  const plat::Vector3 start = transform()->localScale;
  float elapsed = 0;
  if (duration <= 0) {
    if (canvas) canvas->transform()->localScale = targetScale;
    co_return;
  }
  while (elapsed < duration) {
    if (canvas)
      canvas->transform()->localScale = plat::Vector3::Lerp(start, targetScale, std::clamp(elapsed / duration, 0.0f, 1.0f));
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  if (canvas) canvas->transform()->localScale = targetScale;
}

plat::Routine CamFollow::TransformOverTime(int numberBock, float duration) {
  // With no rectangle to move, the routine ends before ShowLayerBlack, so the dark layer stays as
  // it was.
  if (rf == nullptr) co_return;
  const plat::Vector2 startMin = rf->offsetMin(), startMax = rf->offsetMax();
  const plat::Vector2 goal = LevelLayout::ZoomGoal(numberBock);
  float elapsed = 0;
  while (elapsed < duration) {
    float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    rf->SetOffsets({Lerp(startMin.x, goal.x, t), Lerp(startMin.y, goal.y, t)},
                   {Lerp(startMax.x, goal.x, t), Lerp(startMax.y, goal.y, t)});
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  // The glide heads for ZoomGoal, but the resting offset comes from ZoomFinal and is applied
  // whatever the last frame drew.
  plat::Vector2 final = LevelLayout::ZoomFinal(numberBock);
  rf->SetOffsets(final, final);
  ShowLayerBlack();
}

void CamFollow::ShowLayerBlack() {
  if (layerBlack == nullptr) return;
  layerBlack->SetActive(true);
  if (objectToFollow == nullptr) return;
  // Orders are only ever raised: a renderer already above kAboveDarkOrder keeps its own value.
  for (plat::SpriteRenderer* r : objectToFollow->GetComponentsInChildren<plat::SpriteRenderer>(true))
    r->sortingOrder = std::max(r->sortingOrder, kAboveDarkOrder);
}

}  // namespace game
