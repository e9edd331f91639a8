/*
 * Lays out interface rectangles and maps them to canvas, screen and world. Nothing is cached: each
 * query climbs through ToCanvasOf to the root canvas and works back down, since an element's size
 * and place depend on its parent's rectangle. Rectangles are in the element's own units with the
 * pivot at the origin, and a matrix carries them outwards.
 */
#include "platform/render/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"

namespace plat {
namespace {
Canvas* CanvasOn(const GameObject* g) { return g->GetComponent<Canvas>(); }

Rect RectIn(const RectTransform& rt, const Rect& parent) {
  float w = parent.width * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x;
  float h = parent.height * (rt.anchorMax.y - rt.anchorMin.y) + rt.sizeDelta.y;
  // The origin is the pivot, so a 100 by 40 element with pivot (0.5, 0.5) gives x -50, y -20.
  return {-rt.pivot.x * w, -rt.pivot.y * h, w, h};
}
}  // namespace

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and
  // position 0, a new minimum of -30 gives d = 20, size 80 and position 10, so the maximum stays
  // at 50.
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += Vector2(d.x * (1 - pivot.x), d.y * (1 - pivot.y));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  // The mirror case: the size grows by d and the pivot moves by its share of it, so the lower-left
  // corner stays.
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vector2(d.x * pivot.x, d.y * pivot.y);
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSize(Vector2 size) {
  Rect p = parentRect();
  // Takes off what the anchors already contribute: for width 300 in a parent 800 wide with anchors
  // 0 to 1, sizeDelta.x becomes -500.
  sizeDelta = {size.x - p.width * (anchorMax.x - anchorMin.x), size.y - p.height * (anchorMax.y - anchorMin.y)};
}

Vector3& RectTransform::localScale() { return transform()->localScale; }

Rect RectTransform::parentRect() const {
  // A root canvas has no parent to be laid out in, so its own rectangle stands in for the
  // parent's.
  if (Canvas* c = CanvasOn(gameObject()); c && c->isRootCanvas()) return c->CanvasRect();
  Rect pr;
  if (transform()->parent()) ToCanvasOf(transform()->parent(), &pr);
  return pr;
}

Rect RectTransform::rect() const {
  if (Canvas* c = CanvasOn(gameObject()); c && c->isRootCanvas()) return c->CanvasRect();
  return RectIn(*this, parentRect());
}

Matrix2D RectTransform::LocalMatrix(const Rect& p) const {
  const Transform* t = transform();
  Vector2 ref{p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
              p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
  Vector2 at = ref + anchoredPosition + Vector2(t->localPosition.x, t->localPosition.y);
  return Matrix2D::TRS(at, t->localRotationZ, {t->localScale.x, t->localScale.y});
}

// Recursive: the parent's rectangle has to be known before this level's matrix can be built. The
// climb ends at a root canvas, or at the topmost transform with the identity as its parent matrix.
Matrix2D RectTransform::ToCanvasOf(const Transform* t, Rect* rectOut) {
  const GameObject* g = t->gameObject();
  if (Canvas* c = CanvasOn(g); c && c->isRootCanvas()) {
    if (rectOut) *rectOut = c->CanvasRect();
    return c->RootMatrix();
  }
  Rect pr;
  Matrix2D parent = t->parent() ? ToCanvasOf(t->parent(), &pr) : Matrix2D{};
  if (auto* rt = g->GetComponent<RectTransform>()) {
    if (rectOut) *rectOut = RectIn(*rt, pr);
    return parent * rt->LocalMatrix(pr);
  }
  // A plain Transform has no layout size, so its children are anchored in a default Rect.
  if (rectOut) *rectOut = Rect{};
  return parent * Matrix2D::TRS({t->localPosition.x, t->localPosition.y}, t->localRotationZ,
                                {t->localScale.x, t->localScale.y});
}

Vector3 RectTransform::CanvasPosition(const Transform* t) {
  // (0, 0) is the pivot in own units.
  const Vector2 p = ToCanvasOf(t, nullptr).Apply({0, 0});
  return {p.x, p.y, t->position().z};
}

Vector3 RectTransform::WorldPositionDrawnAt(const Transform* t, Vector3 canvasPoint) {
  // localPosition is added in the parent's units, so a canvas offset maps back through the
  // parent's linear part alone.
  Matrix2D toCanvas = t->parent() ? ToCanvasOf(t->parent(), nullptr) : Matrix2D{};
  Matrix2D inverse;
  // A parent scaled to zero cannot be mapped back, so the current position is returned.
  if (!toCanvas.Invert(inverse)) return t->position();
  const Vector3 now = CanvasPosition(t);
  const Vector2 shift = inverse.ApplyVector({canvasPoint.x - now.x, canvasPoint.y - now.y});
  Vector3 local = t->localPosition + Vector3{shift.x, shift.y, 0};
  local.z += canvasPoint.z - now.z;
  return t->parent() ? t->parent()->TransformPoint(local) : local;
}

Matrix2D RectTransform::LocalToCanvas() const { return ToCanvasOf(transform(), nullptr); }

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Overwrites `found` on the way up, so the outermost canvas wins over nested ones.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = CanvasOn(t->gameObject())) found = c;
  return found;
}

Matrix2D RectTransform::LocalToScreen() const {
  Canvas* c = canvas();
  Matrix2D m = LocalToCanvas();
  return c ? c->CanvasToScreen() * m : m;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  Canvas* c = canvas();
  Matrix2D m = c ? c->CanvasToWorld() * LocalToCanvas() : LocalToCanvas();
  Vector2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) {
    Vector2 p = m.Apply(pts[i]);
    out[i] = Vector3(p.x, p.y, 0);
  }
}

Rect RectTransform::GetScreenRect() const {
  Rect r = rect();
  Matrix2D m = LocalToScreen();
  // All four corners are mapped, because under rotation or negative scale any of them can be the
  // extreme one.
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

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Matrix2D inv;
  // Taking the point back into own units tests the turned rectangle itself, not its bounding box.
  // A singular matrix contains no point.
  if (!LocalToScreen().Invert(inv)) return false;
  Vector2 p = inv.Apply(screen);
  Rect r = rect();
  // The upper edges are excluded, so two elements sharing an edge do not both claim a point on it.
  return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

}  // namespace plat
