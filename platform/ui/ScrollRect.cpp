/*
 * Moves the content by its anchoredPosition and measures the result in the viewport's local space.
 * A drag sets the position from where it began and tracks a smoothed velocity; LateUpdate then
 * glides, springs back or clamps once the drag has ended. Overshoot supplies the correction for
 * both, and MoveContentTo is the one place that writes the position, so a locked axis stays put.
 * LateUpdate also raises onValueChanged when the normalized position differs from the last one
 * reported.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RectMask.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiEventSystem.h"

namespace plat {
namespace {
float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; }
}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewRect() const {
  RectTransform* v = view();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c) return {};
  Matrix2D inv;
  // A view that cannot be inverted, for example one scaled to zero, yields empty bounds.
  if (!v->LocalToCanvas().Invert(inv)) return {};
  Matrix2D m = inv * c->LocalToCanvas();
  Rect r = c->rect();
  // All four corners are transformed, since under rotation two opposite ones would not give the
  // enclosing box.
  Vector2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector2 p : pts) {
    p = m.Apply(p);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 ScrollRect::Overshoot(Vector2 delta) const {
  Rect view = ViewRect(), cb = ContentBounds();
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float vmin = a == 0 ? view.x : view.y, vmax = a == 0 ? view.xMax() : view.yMax();
    float cmin = (a == 0 ? cb.x : cb.y) + Axis(delta, a), cmax = (a == 0 ? cb.xMax() : cb.yMax()) + Axis(delta, a);
    // Signed distance to subtract to get back in bounds: with a view from 0 to 400 and taller
    // content whose bottom is at 50, it is 50. Content that covers the view gives 0.
    float o = 0;
    if (cmax - cmin < vmax - vmin) {
      // Smaller than the view: kept at the top (vertical) or left (horizontal) edge.
      o = a == 0 ? cmin - vmin : cmax - vmax;
    } else if (cmin > vmin) {
      o = cmin - vmin;
    } else if (cmax < vmax) {
      o = cmax - vmax;
    }
    SetAxis(out, a, o);
  }
  return out;
}

Vector2 ScrollRect::ToViewLocal(Vector2 screen) const {
  RectTransform* v = view();
  Matrix2D inv;
  if (!v || !v->LocalToScreen().Invert(inv)) return screen;
  return inv.Apply(screen);
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  RectTransform* c = content.get();
  if (!c) return;
  // A locked axis keeps its current position, whatever the caller computed.
  if (!horizontal) anchored.x = c->anchoredPosition.x;
  if (!vertical) anchored.y = c->anchoredPosition.y;
  c->anchoredPosition = anchored;
}

void ScrollRect::EnsureClip() {
  RectTransform* v = view();
  if (!clipContent || v == nullptr || v->GetComponent<RectMask>() != nullptr) return;
  v->gameObject()->AddComponent<RectMask>();
}

void ScrollRect::OnEnable() {
  UiEventSystem::Ensure();
  EnsureClip();
}

void ScrollRect::OnBeginDrag(Vector2 screen) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // Stored in view space, so canvas scale does not change how far the content follows the pointer.
  pointerStart_ = ToViewLocal(screen);
  contentStart_ = lastPos_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(Vector2 screen) {
  if (!dragging_ || !content) return;
  // Measured from the start of the drag, not from the last position, so the damping below does not
  // build up from event to event.
  Vector2 target = contentStart_ + (ToViewLocal(screen) - pointerStart_);
  MoveContentTo(target);
  // Read after the move, because Overshoot measures where the content is now.
  Vector2 over = Overshoot({0, 0});
  if (movementType == MovementType::Clamped) {
    MoveContentTo(content->anchoredPosition - over);
  } else if (movementType == MovementType::Elastic) {
    // Rubber band: the further out, the less it follows.
    Rect view = ViewRect();
    Vector2 size{std::max(view.width, 1.0f), std::max(view.height, 1.0f)};
    Vector2 damp;
    for (int a = 0; a < 2; ++a) {
      float o = Axis(over, a), s = Axis(size, a);
      // The part of the overshoot that stays visible. In a 400 high view, 100 out gives (1 - 1 /
      // 1.1375) * 400, about 48, so some 52 is taken back; it approaches the view size but never
      // reaches it.
      float kept = (1 - 1 / (std::fabs(o) * 0.55f / s + 1)) * s * (o < 0 ? -1.0f : 1.0f);
      SetAxis(damp, a, o - kept);
    }
    MoveContentTo(content->anchoredPosition - damp);
  }
  float dt = Time::unscaledDeltaTime();
  // A zero step is skipped, as it would divide by zero.
  if (dt > 0) {
    Vector2 v = (content->anchoredPosition - lastPos_) / dt;
    // Blends in the new speed by time: a 0.016 s step counts 16%, and from 0.1 s on the new speed
    // replaces the old one.
    velocity_ = Vector2::LerpUnclamped(velocity_, v, std::min(dt * 10.0f, 1.0f));
  }
  lastPos_ = content->anchoredPosition;
}

void ScrollRect::OnEndDrag(Vector2) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  EnsureClip();  // the viewport may have been set after the enable
  RectTransform* c = content.get();
  if (!c) return;
  // Laid out first, so the bounds used below match the grid's current children.
  if (auto* grid = c->GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->SetLayout();
  float dt = Time::unscaledDeltaTime();
  if (!dragging_ && dt > 0) {
    Vector2 over = Overshoot({0, 0});
    Vector2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      float v = Axis(velocity_, a);
      if (movementType == MovementType::Elastic && Axis(over, a) != 0) {
        // Spring back towards the bound; speed is dropped.
        float k = std::min(dt / std::max(elasticity, 1e-3f), 1.0f);
        // Covers a share of the remaining distance: with elasticity 0.1 a 0.016 s step removes 16%
        // of it. The share is capped at 1, so a long frame lands on the bound and does not pass
        // it.
        SetAxis(pos, a, Axis(pos, a) - Axis(over, a) * k);
        v = 0;
      } else if (inertia) {
        SetAxis(pos, a, Axis(pos, a) + v * dt);
        // The power makes the decay independent of frame rate: two half-second steps slow it as
        // much as one full second.
        v *= std::pow(decelerationRate, dt);
        // Decay alone would never reach zero, so speeds under one unit per second stop here.
        if (std::fabs(v) < 1) v = 0;
      } else {
        v = 0;
      }
      SetAxis(velocity_, a, v);
    }
    MoveContentTo(pos);
    if (movementType == MovementType::Clamped) {
      // Measured again after the glide; an axis that hit its bound also loses its speed, so it
      // does not keep pushing.
      Vector2 o = Overshoot({0, 0});
      MoveContentTo(c->anchoredPosition - o);
      if (o.x != 0) velocity_.x = 0;
      if (o.y != 0) velocity_.y = 0;
    }
  }
  Vector2 n = normalizedPosition();
  // The stored value starts at -1, outside the in-bounds range of 0 to 1, so the first pass
  // normally notifies.
  if (n.x != lastNormalized_.x || n.y != lastNormalized_.y) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect view = ViewRect(), cb = ContentBounds();
  Vector2 n;
  float hx = cb.width - view.width, hy = cb.height - view.height;
  // Content that fits the view has no range to divide by and reports the left and top edges, 0 and
  // 1.
  n.x = hx > 0 ? (view.x - cb.x) / hx : 0;
  n.y = hy > 0 ? (view.y - cb.y) / hy : 1;
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view = ViewRect(), cb = ContentBounds();
  Vector2 pos = c->anchoredPosition;
  float hx = cb.width - view.width, hy = cb.height - view.height;
  if (hx > 0) pos.x += (view.x - hx * std::clamp(p.x, 0.0f, 1.0f)) - cb.x;
  // Shifts by the wanted bottom edge minus the present one: with a view from 0 to 400, content
  // 1000 high and p.y = 1, the bottom goes to -600 and the top meets the view's top at 400.
  if (hy > 0) pos.y += (view.y - hy * std::clamp(p.y, 0.0f, 1.0f)) - cb.y;
  MoveContentTo(pos);
  // Otherwise a glide in progress would carry the content away from the requested place.
  velocity_ = {};
}

}  // namespace plat
