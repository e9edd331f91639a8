/*
 * Places a canvas tree on screen and ranks its elements for hit tests. Screen-laid-out canvases
 * get their pixel offset from RootMatrix, so their other maps are identity; world canvases have an
 * identity RootMatrix and go through the Transform and then the camera.
 */
#include "platform/render/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/input/UiRaycast.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/WorldView.h"

namespace plat {

void Canvas::Awake() {
  static bool installed = false;
  if (!installed) UiRaycast::SetSortKey(&Canvas::StackKey);
  installed = true;
}

// One walk to the top finds both: the first overriding canvas met gives the order, the last canvas
// met is the root, whose mode gives the layer. Without a canvas the key is 0.
long long Canvas::StackKey(const GameObject* g) {
  const Canvas* root = nullptr;
  const Canvas* sorting = nullptr;
  for (const Transform* t = g->transform(); t; t = t->parent()) {
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
      if (!sorting && c->overrideSorting) sorting = c;
      root = c;
    }
  }
  if (!root) return 0;
  if (!sorting) sorting = root;
  const long long layer = root->renderMode == RenderMode::ScreenSpace ? 1 : 0;
  // The layer outweighs any 32-bit order, even a negative one: the lowest overlay key is 2^31, the
  // highest other key 2^31 - 1.
  return layer * (1LL << 32) + sorting->sortingOrder;
}

// Overwrites raycasts too, so a custom value has to be set after this call.
void Canvas::SetRenderMode(RenderMode m) {
  renderMode = m;
  raycasts = m != RenderMode::WorldSpace;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

Rect Canvas::CanvasRect() const {
  if (isScreenLaidOut()) {
    float w = float(Screen::width()), h = float(Screen::height());
    return {-w * 0.5f, -h * 0.5f, w, h};
  }
  if (auto* rt = GetComponent<RectTransform>())
    return {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
  return {};
}

Matrix2D Canvas::RootMatrix() const {
  // The rect is centred on the origin; on a 1080x1920 screen this shift of (540, 960) moves its
  // corner (-540, -960) to (0, 0).
  if (isScreenLaidOut())
    return Matrix2D::Translate({float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f});
  return {};
}

Matrix2D Canvas::CanvasToWorld() const {
  if (isScreenLaidOut()) return {};
  const Transform* t = transform();
  Vector3 p = t->position(), s = t->lossyScale();
  return Matrix2D::TRS({p.x, p.y}, t->rotationZ(), {s.x, s.y});
}

Matrix2D Canvas::CanvasToScreen() const {
  if (isScreenLaidOut()) return {};
  return WorldView::WorldToScreen() * CanvasToWorld();
}

float Canvas::ScaleFactorFor(int outputWidth, int outputHeight) {
  return ScreenFit::ForOutput(outputWidth, outputHeight).scale;
}

}  // namespace plat
