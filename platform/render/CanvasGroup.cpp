/*
 * Combines the settings of the usable groups on an object and its ancestors, nearest object first.
 * Walk feeds them to a callback that returns false to stop; a null object meets no group and keeps
 * the defaults of 1 and true.
 */
#include "platform/render/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace plat {
namespace {
template <class F>
void Walk(const GameObject* g, F&& f) {
  for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    // Most ancestors hold no group; GetComponent knows that without a cast per component.
    if (t->gameObject()->GetComponent<CanvasGroup>() == nullptr) continue;
    for (int i = 0; i < t->gameObject()->componentCount(); ++i) {
      auto* cg = dynamic_cast<CanvasGroup*>(t->gameObject()->GetComponentAt(i));
      if (!cg || !cg->enabled() || cg->isDestroying()) continue;
      if (!f(*cg)) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* g) {
  float a = 1;
  Walk(g, [&](const CanvasGroup& cg) {
    a *= cg.alpha;
    // The group's own alpha counts before the stop: 0.5 under 0.8 gives 0.4, or 0.5 if the inner
    // one ignores its parents.
    return !cg.ignoreParentGroups;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject* g) {
  bool on = true;
  Walk(g, [&](const CanvasGroup& cg) {
    on = on && cg.interactable;
    return on && !cg.ignoreParentGroups;
  });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* g) {
  bool on = true;
  Walk(g, [&](const CanvasGroup& cg) {
    on = on && cg.blocksRaycasts;
    return on && !cg.ignoreParentGroups;
  });
  return on;
}

}  // namespace plat
