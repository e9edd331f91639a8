/*
 * Places children by writing their anchors, size and position again on each SetLayout, which runs
 * on enable and in every LateUpdate. The column count comes first; the row count and the content
 * height follow from it. Inactive or dying children, and those without a RectTransform, take no
 * cell.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"

namespace plat {

int GridLayoutGroup::ColumnCount() const {
  if (columns > 0) return columns;
  auto* rt = GetComponent<RectTransform>();
  float w = rt ? rt->rect().width - paddingLeft - paddingRight : 0;
  if (cellSize.x + spacing.x <= 0) return 1;
  // One spacing is added to the width because the last column has no gap after it: width 320,
  // cells 100 and spacing 10 give 330 / 110 = 3. A narrow rect still gets one column.
  return std::max(1, int(std::floor((w + spacing.x) / (cellSize.x + spacing.x))));
}

int GridLayoutGroup::CellCount() const {
  int n = 0;
  for (int i = 0; i < transform()->childCount(); ++i) {
    GameObject* c = transform()->GetChild(i)->gameObject();
    // The same tests as in SetLayout, so the measured size matches the cells placed.
    if (c->activeSelf() && !c->isDestroying() && c->GetComponent<RectTransform>()) ++n;
  }
  return n;
}

Vector2 GridLayoutGroup::ContentSize() const {
  int n = CellCount(), cols = ColumnCount();
  // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows.
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  int usedCols = std::min(n, cols);
  float w = paddingLeft + paddingRight + float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * spacing.x;
  float h = paddingTop + paddingBottom + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y;
  return {w, h};
}

void GridLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  if (fitHeight) {
    float want = ContentSize().y;
    Rect pr = self->parentRect();
    // sizeDelta is what the anchors do not already span: stretched over a 500 high parent, a
    // wanted height of 620 needs 120.
    self->sizeDelta.y = want - pr.height * (self->anchorMax.y - self->anchorMin.y);
  }
  Rect own = self->rect();
  int cols = ColumnCount();
  float gridW = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
  float startX = paddingLeft;
  if (centerColumns) startX = paddingLeft + (own.width - paddingLeft - paddingRight - gridW) * 0.5f;
  int index = 0;
  for (int i = 0; i < transform()->childCount(); ++i) {
    GameObject* c = transform()->GetChild(i)->gameObject();
    if (!c->activeSelf() || c->isDestroying()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) continue;
    int col = index % cols, row = index / cols;
    ++index;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    float x = startX + float(col) * (cellSize.x + spacing.x);
    float y = paddingTop + float(row) * (cellSize.y + spacing.y);
    // Turns the cell's top left corner into the pivot's position, with y negative downwards: a 100
    // high cell in row 0 with pivot 0.5 and no padding sits at -50.
    rt->anchoredPosition = {x + cellSize.x * rt->pivot.x, -(y + cellSize.y * (1 - rt->pivot.y))};
  }
}

}  // namespace plat
