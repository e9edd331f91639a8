#include "game/play/HeroLabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelLayout.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/input/Screen.h"
#include "platform/render/Text.h"

namespace game {

void HeroLabelPlacement::Start() {
  const Player* hero = GetComponent<Player>();
  if (hero != nullptr && hero->pointText != nullptr) base_ = hero->pointText->transform()->localPosition;
  started_ = hero != nullptr && hero->pointText != nullptr;
}

// Where the hero's number stands clear of every number on its floor: the free place nearest to
// its usual one, as an x in the hero's own units.
float HeroLabelPlacement::GoalX() {
  const Player* hero = GetComponent<Player>();
  BlockObject* floor = hero->currentFloor.get();
  plat::Text* mine = hero->pointText;
  if (floor == nullptr || !mine->gameObject()->activeInHierarchy() || mine->text.empty()) return base_.x;
  const float heroScale = transform()->lossyScale().x;  // negative while the hero faces left
  const float k = std::fabs(mine->transform()->lossyScale().x);
  if (heroScale == 0 || k == 0) return base_.x;
  const plat::Vector3 home = transform()->TransformPoint(base_);
  const float halfW = PlayArt::InkWidth(*mine) * k * 0.5f, halfH = LevelLayout::kInkHalfHeight * mine->fontSize * k;
  const float gap = kGap * k;
  // The centres the hero's number must keep out of, one span per number in its line.
  std::vector<std::pair<float, float>> blocked;
  for (const auto& ref : floor->listObject) {
    const BaseObject* o = ref.get();
    if (o == nullptr || o->dead() || o->pointText == nullptr || !o->pointText->gameObject()->activeInHierarchy()) continue;
    const plat::Text& other = *o->pointText;
    if (other.text.empty()) continue;
    const plat::Vector3 p = other.transform()->position();
    const float ok = std::fabs(other.transform()->lossyScale().x);
    if (std::fabs(p.y - home.y) >= halfH + LevelLayout::kInkHalfHeight * other.fontSize * ok) continue;
    const float reach = PlayArt::InkWidth(other) * ok * 0.5f + gap + halfW;
    blocked.emplace_back(p.x - reach, p.x + reach);
  }
  // The whole number on screen, a little in from its edges.
  float left = -1e9f, right = 1e9f;
  if (const plat::Camera* cam = plat::Camera::main()) {
    left = cam->ScreenToWorldPoint({0, 0, 0}).x + halfW + kScreenMargin * k;
    right = cam->ScreenToWorldPoint({float(plat::Screen::width()), 0, 0}).x - halfW - kScreenMargin * k;
  }
  auto clear = [&](float x) {
    for (const auto& [lo, hi] : blocked)
      if (x > lo && x < hi) return false;
    return true;
  };
  float best = home.x;
  if (!clear(best)) {
    // The nearest place beside a number, on screen if there is one.
    bool found = false, foundOnScreen = false;
    for (const auto& [lo, hi] : blocked)
      for (float x : {lo, hi}) {
        if (!clear(x)) continue;
        const bool onScreen = x >= left && x <= right;
        if (!found || (onScreen && !foundOnScreen) ||
            (onScreen == foundOnScreen && std::fabs(x - home.x) < std::fabs(best - home.x))) {
          best = x;
          found = true;
          foundOnScreen = onScreen;
        }
      }
  }
  return base_.x + (best - home.x) / heroScale;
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
