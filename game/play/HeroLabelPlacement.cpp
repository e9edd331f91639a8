#include "game/play/HeroLabelPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelLayout.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Text.h"

namespace game {

void HeroLabelPlacement::Start() {
  const Player* hero = GetComponent<Player>();
  if (hero != nullptr && hero->pointText != nullptr) base_ = hero->pointText->transform()->localPosition;
  started_ = hero != nullptr && hero->pointText != nullptr;
}

// World x the hero's number must stand at to clear every number on its floor, as an offset in
// the hero's own units from its usual place.
float HeroLabelPlacement::GoalX() {
  const Player* hero = GetComponent<Player>();
  BlockObject* floor = hero->currentFloor.get();
  plat::Text* mine = hero->pointText;
  if (floor == nullptr || !mine->gameObject()->activeInHierarchy() || mine->text.empty()) return base_.x;
  const float heroScale = transform()->lossyScale().x;  // negative while the hero faces left
  const float k = std::fabs(mine->transform()->lossyScale().x);
  if (heroScale == 0 || k == 0) return base_.x;
  const plat::Vector3 home = transform()->TransformPoint(base_);
  const float halfW = PlayArt::InkWidth(*mine) * k * 0.5f, halfH = LevelLayout::kInkHalfHeight * mine->fontSize * k, gap = kGap * k;
  float x = home.x;
  // Moving left of one number can meet the next one: a few passes settle it.
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (const auto& ref : floor->listObject) {
      const BaseObject* o = ref.get();
      if (o == nullptr || o->dead() || o->pointText == nullptr || !o->pointText->gameObject()->activeInHierarchy()) continue;
      const plat::Text& other = *o->pointText;
      if (other.text.empty()) continue;
      const plat::Vector3 p = other.transform()->position();
      const float ok = std::fabs(other.transform()->lossyScale().x);
      const float otherHalfW = PlayArt::InkWidth(other) * ok * 0.5f, otherHalfH = LevelLayout::kInkHalfHeight * other.fontSize * ok;
      if (std::fabs(p.y - home.y) >= halfH + otherHalfH) continue;
      if (x + halfW + gap <= p.x - otherHalfW || x - halfW - gap >= p.x + otherHalfW) continue;
      x = p.x - otherHalfW - gap - halfW;
      moved = true;
    }
    if (!moved) break;
  }
  return base_.x + (x - home.x) / heroScale;
}

void HeroLabelPlacement::LateUpdate() {
  const Player* hero = GetComponent<Player>();
  if (!started_ || hero == nullptr || hero->pointText == nullptr) return;
  plat::Transform* label = hero->pointText->transform();
  // Out of the way at once (the hero walks up to a number); back above the hero gently.
  const float goal = GoalX();
  float& x = label->localPosition.x;
  if ((goal - x) * (goal - base_.x) >= 0 && std::fabs(goal - base_.x) >= std::fabs(x - base_.x)) {
    x = goal;
  } else {
    x += (goal - x) * std::clamp(plat::Time::deltaTime() * kSlideRate, 0.0f, 1.0f);
    if (std::fabs(goal - x) < 0.5f) x = goal;
  }
}

}  // namespace game
