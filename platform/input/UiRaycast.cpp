/*
 * Keeps the interface elements that can be hit and finds those under a screen point. Elements
 * enter and leave the list through UiRaycastTarget's OnEnable and OnDisable. RaycastAll filters
 * and sorts them afresh on each call, and both IsPointerOverUI overloads build on its result.
 */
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
UiRaycast::SortKey& Key() {
  static UiRaycast::SortKey k;
  return k;
}
}  // namespace

void UiRaycast::Register(UiRaycastTarget* t) {
  auto& v = Targets();
  // A repeated registration is ignored, so an element appears once among the hits.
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
  const SortKey& key = Key();
  // The key is computed once per hit, not in each comparison. With no key installed all get 0 and
  // hierarchy order decides.
  std::vector<std::pair<long long, UiRaycastTarget*>> keyed;
  keyed.reserve(hits.size());
  for (UiRaycastTarget* t : hits) keyed.emplace_back(key ? key(t->gameObject()) : 0, t);
  // Stable because two elements on one object compare equal in both directions; they keep their
  // registration order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return HierarchyOrder::Above(a.second->gameObject(), b.second->gameObject());
  });
  for (size_t i = 0; i < keyed.size(); ++i) hits[i] = keyed[i].second;
  return hits;
}

void UiRaycast::SetSortKey(SortKey key) { Key() = std::move(key); }

bool UiRaycast::IsPointerOverUI(Vector2 screen, int layerMask) {
  // Any hit on a matching layer counts, even when an element of another layer covers it.
  for (UiRaycastTarget* t : RaycastAll(screen))
    if (IsInLayerMask(t->gameObject()->layer, layerMask)) return true;
  return false;
}

bool UiRaycast::IsPointerOverUI(int layerMask) { return IsPointerOverUI(Input::mousePosition().xy(), layerMask); }

void UiRaycastTarget::OnEnable() { UiRaycast::Register(this); }
void UiRaycastTarget::OnDisable() { UiRaycast::Unregister(this); }

}  // namespace plat
