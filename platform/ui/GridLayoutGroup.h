#pragma once
// Lays the active children out in a grid of equal cells from the top-left corner, row by
// row, and (fitHeight) sizes its own rect to hold every row: the content of a scroll view.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace plat {

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  int columns = 0;            // fixed column count; 0: as many as fit the width
  bool centerColumns = false; // centre the grid horizontally
  bool fitHeight = true;

  int ColumnCount() const;
  int CellCount() const;      // active children
  Vector2 ContentSize() const;
  void SetLayout();

  void OnEnable() override { SetLayout(); }
  void LateUpdate() override { SetLayout(); }
};

}  // namespace plat
