#include "platform/input/UiRaycast.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/HierarchyOrder.h"
#include "platform/input/Input.h"
#include "platform/input/UiRaycastTarget.h"

namespace plat {
namespace {
std::vector<UiRaycastTarget*>& Targets() {
  static std::vector<UiRaycastTarget*> v;
  return v;
}
}  // namespace

void UiRaycast::Register(UiRaycastTarget* t) {
  auto& v = Targets();
  if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
}

void UiRaycast::Unregister(UiRaycastTarget* t) {
  auto& v = Targets();
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

std::vector<UiRaycastTarget*> UiRaycast::RaycastAll(Vector2 screen) {
  std::vector<UiRaycastTarget*> hits;
  for (UiRaycastTarget* t : Targets())
    if (t->raycastTarget && !t->gameObject()->isDestroying() && t->ContainsScreenPoint(screen)) hits.push_back(t);
  std::stable_sort(hits.begin(), hits.end(), [](UiRaycastTarget* a, UiRaycastTarget* b) {
    return HierarchyOrder::Above(a->gameObject(), b->gameObject());
  });
  return hits;
}

bool UiRaycast::IsPointerOverUI(Vector2 screen, int layerMask) {
  for (UiRaycastTarget* t : RaycastAll(screen))
    if (IsInLayerMask(t->gameObject()->layer, layerMask)) return true;
  return false;
}

bool UiRaycast::IsPointerOverUI(int layerMask) { return IsPointerOverUI(Input::mousePosition().xy(), layerMask); }

}  // namespace plat
