#include "game/play/FocusTutorialHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace game {

namespace {

bool OnScreenCanvas(const plat::GameObject* g) {
  const auto* rect = g->GetComponent<plat::RectTransform>();
  const plat::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return canvas && canvas->isScreenLaidOut();
}

// Interface elements are drawn where their layout puts them, which their transform position
// leaves out: those are matched through the canvas.
void PlaceOn(plat::GameObject* g, const plat::GameObject* target) {
  plat::Transform* t = g->transform();
  if (OnScreenCanvas(g) && OnScreenCanvas(target)) {
    t->SetPosition(plat::RectTransform::WorldPositionDrawnAt(t, plat::RectTransform::CanvasPosition(target->transform())));
  } else {
    t->SetPosition(target->transform()->position());
  }
}

}  // namespace

void FocusTutorialHandler::FindObjectByName(std::string name) { StartCoroutine(FindAfter(std::move(name), 0.25f)); }

plat::Routine FocusTutorialHandler::FindAfter(std::string name, float delay) {
  co_await plat::Wait(delay);
  plat::GameObject* target = plat::GameObject::Find(name);
  if (target == nullptr) co_return;
  if (hand) PlaceOn(hand, target);
  if (mask) PlaceOn(mask, target);
}

}  // namespace game
