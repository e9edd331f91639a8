/*
 * Scales and shifts the level so that its tallest active tower fits between the top controls and
 * the banner band. Start collects the towers and places the level; LateUpdate then recounts the
 * floors and applies the fit again. Until the controls can be measured a default edge stands in
 * for them, and the first successful measurement places the level afresh without a glide.
 */
#include "game/play/LevelFrame.h"

#include <algorithm>

#include "game/play/BlockObject.h"
#include "game/play/IGamePlayScreen.h"
#include "game/play/LevelController.h"
#include "game/play/MainGameScene.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RectTransform.h"

namespace game {

LevelFrame::Fit LevelFrame::FitInto(float contentBottom, float contentTop, float areaBottom, float areaTop) {
  Fit f;
  const float content = contentTop - contentBottom, area = areaTop - areaBottom;
  // Content 2000 high in an area of 1500 gets scale 0.75; lower content stays at 1, as does an
  // empty or inverted range.
  if (content > 0 && area > 0) f.scale = std::min(1.0f, area / content);
  f.x = XFor(f.scale);
  // Solves y + scale * contentBottom = areaBottom. With contentBottom -400, scale 0.5 and
  // areaBottom -776, y is -576.
  f.y = areaBottom - f.scale * contentBottom;
  return f;
}

float LevelFrame::XFor(float scale) {
  const float nextTowerLeft = MainGameScene::kFirstEnemyTowerX + MainGameScene::kTowerSpacing - kTowerReach;
  // Puts the next tower's left edge on the screen's right edge. Were that edge at 600, scale 0.8
  // would give 540 - 480 = 60. The floor of 0 keeps the level from moving left.
  return std::max(0.0f, kScreenRight - scale * nextTowerLeft);
}

float LevelFrame::ContentBottom() {
  using S = MainGameScene;
  return S::kFloorBaseY - S::kFloorHeight * 0.5f - S::kBaseShown;
}

float LevelFrame::ContentTop(int floors) {
  using S = MainGameScene;
  // The lowest floor is centred on kFloorBaseY, so three floors put the top centre two heights up.
  // Zero floors are framed as one.
  const float topFloor = S::kFloorBaseY + S::kFloorHeight * float(std::max(floors, 1) - 1);
  return topFloor + S::kFloorHeight * 0.5f + S::kRoofHeight - S::kRoofOverlap;
}

void LevelFrame::Start() {
  for (TowerEnemy* t : gameObject()->GetComponentsInChildren<TowerEnemy>(true)) towers_.push_back(t->transform());
  for (TowerPlayer* t : gameObject()->GetComponentsInChildren<TowerPlayer>(true)) towers_.push_back(t->transform());
  Apply();
}

int LevelFrame::TallestTower() const {
  int tallest = 0;
  for (plat::Transform* tower : towers_) {
    if (!tower->gameObject()->activeSelf()) continue;
    int floors = 0;
    for (int i = 0; i < tower->childCount(); ++i) {
      plat::GameObject* g = tower->GetChild(i)->gameObject();
      // Adds 1 or 0: children without a BlockObject, such as decoration, and inactive floors do
      // not count.
      floors += g->activeSelf() && g->GetComponent<BlockObject>() != nullptr;
    }
    tallest = std::max(tallest, floors);
  }
  return tallest;
}

// The lowest edge of the playing state's controls in the upper half of the screen. Read once:
// the controls leave the screen with an animation when the level ends.
bool LevelFrame::MeasureHud() {
  LevelController* level = LevelController::Instance;
  IGamePlayScreen* screen = level ? level->gamePlayUI : nullptr;
  plat::GameObject* machine = screen ? screen->StateMachineObject() : nullptr;
  plat::Transform* play = machine ? machine->transform()->Find("PlayState") : nullptr;
  if (play == nullptr) return false;
  float lowest = kScreenTop;
  for (int i = 0; i < play->childCount(); ++i) {
    plat::GameObject* g = play->GetChild(i)->gameObject();
    auto* rt = g->GetComponent<plat::RectTransform>();
    if (!g->activeSelf() || rt == nullptr) continue;
    // Shifts the rect to an origin at the centre: a bottom of 1500 becomes 540, while 300 becomes
    // -660 and is ignored as lower half.
    const float bottom = rt->GetScreenRect().y + kScreenBottom;
    if (bottom > 0) lowest = std::min(lowest, bottom);
  }
  hudBottom_ = lowest;
  return true;
}

void LevelFrame::Apply() {
  const Fit goal = FitInto(ContentBottom(), ContentTop(TallestTower()), AreaBottom(), areaTop());
  if (!placed_) {
    fit_ = goal;
    placed_ = true;
  } else if (goal.scale < fit_.scale) {
    // A tower grew out of the frame: glide out. Never back in during a level.
    const float k = std::clamp(plat::Time::deltaTime() * kZoomOutRate, 0.0f, 1.0f);
    // At 60 frames a second k is 0.1, a tenth of the gap left. Such a glide would not quite
    // arrive, hence the snap below 0.001.
    fit_.scale = fit_.scale - goal.scale < 1e-3f ? goal.scale : fit_.scale + (goal.scale - fit_.scale) * k;
    // Position follows from the gliding scale, which keeps the content's bottom on the area's
    // bottom throughout.
    fit_.x = XFor(fit_.scale);
    fit_.y = AreaBottom() - fit_.scale * ContentBottom();
  }
  transform()->localPosition = {fit_.x, fit_.y, 0};
  transform()->localScale = {fit_.scale, fit_.scale, 1};
}

void LevelFrame::LateUpdate() {
  if (!hudMeasured_ && MeasureHud()) {
    hudMeasured_ = true;
    placed_ = false;  // placed again for the screen's own controls
  }
  Apply();
}

}  // namespace game
