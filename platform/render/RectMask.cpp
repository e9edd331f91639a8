/*
 * Finds the clip rectangle for an object by walking up its ancestors and intersecting the screen
 * rectangles of their active masks; the pointer test uses the same walk, so drawing and hits
 * agree.
 */
#include "platform/render/RectMask.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectTransform.h"

namespace plat {

Rect RectMask::Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool RectMask::ClipAbove(const GameObject* g, Rect& clip) {
  bool any = false;
  // Starts at the parent, so a mask does not clip its own object.
  for (const Transform* t = g != nullptr ? g->transform()->parent() : nullptr; t != nullptr; t = t->parent()) {
    const GameObject* owner = t->gameObject();
    auto* mask = owner->GetComponent<RectMask>();
    if (mask == nullptr || !mask->enabled() || mask->isDestroying()) continue;
    auto* rt = owner->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    const Rect r = rt->GetScreenRect();
    // The first mask replaces whatever the caller left in `clip`; later ones can just shrink it.
    clip = any ? Intersect(clip, r) : r;
    any = true;
  }
  return any;
}

bool RectMask::Passes(const GameObject* g, Vector2 screen) {
  Rect clip;
  return !ClipAbove(g, clip) || clip.Contains(screen);
}

}  // namespace plat
