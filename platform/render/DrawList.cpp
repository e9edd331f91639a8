/*
 * Flattens the active objects of the scenes into one list sorted for drawing. Build starts a
 * depth-first Visit at each root; Visit works out the object's matrix and rect from its parent's,
 * emits items for its sprites and graphics, then hands its context down to the children. The
 * context is copied per object, so a canvas, group or mask affects its own subtree and not its
 * siblings. The run also writes screen bounds back into the graphics it lists.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Image.h"
#include "platform/render/RectMask.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/WorldView.h"

namespace plat {
namespace {
std::vector<Scene*> ScenesInOrder() {
  std::vector<Scene*> scenes;
  for (int i = 0; i < SceneManager::sceneCount(); ++i)
    if (Scene* s = SceneManager::GetSceneAt(i)) scenes.push_back(s);
  if (Scene* p = SceneManager::GetSceneByName("DontDestroyOnLoad"); p && p->isPersistent()) scenes.push_back(p);
  std::sort(scenes.begin(), scenes.end(), [](Scene* a, Scene* b) { return a->handle() < b->handle(); });
  // Duplicates must be neighbours for unique to drop them, so the sort comes first; otherwise a
  // persistent scene listed twice would be visited twice.
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  return scenes;
}

bool Usable(const Component* c) { return c->enabled() && !c->isDestroying(); }

Rect BoundsOf(const Matrix2D& m, const Rect& r) {
  // All four corners are mapped because a rotation can make any of them the extreme: a 10x20 rect
  // turned by 90 degrees gets bounds 20 wide and 10 high.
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
}  // namespace

void DrawList::Build() {
  items_.clear();
  sequence_ = 0;
  Matrix2D worldToScreen = WorldView::WorldToScreen();
  for (Scene* s : ScenesInOrder()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      Context ctx;
      ctx.canvasToScreen = worldToScreen;  // outside canvases "canvas space" is the world
      Visit(root, ctx, Matrix2D{}, Rect{});
    }
  }
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void DrawList::Visit(GameObject* g, const Context& parentCtx, const Matrix2D& parentM, const Rect& parentRect) {
  if (!g->activeInHierarchy() || g->isDestroying()) return;
  Context ctx = parentCtx;
  Matrix2D m;
  Rect rect;
  Transform* t = g->transform();
  Canvas* canvas = g->GetComponent<Canvas>();
  if (canvas && !ctx.inCanvas) {
    if (!Usable(canvas)) return;  // a switched-off canvas hides its tree
    ctx.inCanvas = true;
    ctx.canvasToScreen = canvas->CanvasToScreen();
    ctx.layer = canvas->renderMode == Canvas::RenderMode::ScreenSpace ? 1 : 0;  // overlay above the world
    ctx.order = canvas->sortingOrder;
    m = canvas->RootMatrix();
    rect = canvas->CanvasRect();
  } else {
    // A nested canvas that is switched off merely loses its say in the order; its tree is still
    // visited.
    if (canvas && Usable(canvas) && canvas->overrideSorting) ctx.order = canvas->sortingOrder;
    if (auto* rt = g->GetComponent<RectTransform>(); rt && ctx.inCanvas) {
      m = parentM * rt->LocalMatrix(parentRect);
      // Anchors take a share of the parent and sizeDelta adds to it: parent width 1000, anchors 0
      // to 1 and sizeDelta -40 give 960.
      float w = parentRect.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
      float h = parentRect.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y;
      rect = {-rt->pivot.x * w, -rt->pivot.y * h, w, h};
    } else if (ctx.inCanvas) {
      m = parentM * Matrix2D::TRS({t->localPosition.x, t->localPosition.y}, t->localRotationZ,
                                  {t->localScale.x, t->localScale.y});
    }
  }
  // Groups are folded in before any item is made, so they fade this object's own graphics wherever
  // they sit in the component list.
  for (int i = 0; i < g->componentCount(); ++i) {
    if (auto* cg = dynamic_cast<CanvasGroup*>(g->GetComponentAt(i)); cg && Usable(cg))
      ctx.alpha = cg->ignoreParentGroups ? cg->alpha : ctx.alpha * cg->alpha;
  }
  for (int i = 0; i < g->componentCount(); ++i) {
    Component* c = g->GetComponentAt(i);
    if (!c || !Usable(c)) continue;
    DrawItem item;
    item.component = c;
    item.alpha = ctx.alpha;
    item.layer = ctx.layer;
    item.order = ctx.order;
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
      Vector3 p = t->position(), s = t->lossyScale();
      Vector2 size = sr->drawSize();
      item.kind = DrawItem::Kind::Sprite;
      // Sprites are placed by their world transform even inside a canvas, so the layout matrix m
      // plays no part; the group alpha set above still applies.
      item.toScreen = WorldView::WorldToScreen() * Matrix2D::TRS({p.x, p.y}, t->rotationZ(), {s.x, s.y});
      item.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
      item.layer = 0;
      item.order = sr->sortingOrder;
      item.clipped = false;  // world sprites are not laid out in a canvas
      item.sequence = sequence_++;
      items_.push_back(item);
      continue;
    }
    auto* graphic = dynamic_cast<Graphic*>(c);
    if (!graphic || !ctx.inCanvas) continue;
    if (dynamic_cast<Image*>(c))
      item.kind = DrawItem::Kind::Image;
    else if (dynamic_cast<Text*>(c))
      item.kind = DrawItem::Kind::Text;
    else if (dynamic_cast<Shape*>(c))
      item.kind = DrawItem::Kind::Shape;
    else
      continue;
    item.toScreen = ctx.canvasToScreen * m;
    item.rect = rect;
    item.sequence = sequence_++;
    graphic->rect = BoundsOf(item.toScreen, rect);
    items_.push_back(item);
  }
  // Applied after the object's own items are made, so the mask clips just its descendants. Nested
  // masks narrow the clip to their overlap.
  if (auto* mask = g->GetComponent<RectMask>(); mask && ctx.inCanvas && Usable(mask)) {
    const Rect own = BoundsOf(ctx.canvasToScreen * m, rect);
    ctx.clip = ctx.clipped ? RectMask::Intersect(ctx.clip, own) : own;
    ctx.clipped = true;
  }
  // Children are numbered after their parent, so at equal layer and order they are drawn over it,
  // and later siblings over earlier ones.
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), ctx, m, rect);
}

}  // namespace plat
