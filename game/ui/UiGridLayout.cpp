/*
 * Places the active children in rows centred on this object's x = 0 and running down from y = 0,
 * repeated in LateUpdate so that added or hidden children are picked up.
 */
#include "game/ui/UiGridLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {

void UiGridLayout::Arrange() {
  const int columns = constraintCount > 0 ? constraintCount : 1;
  // With the default sizes the width is 948: columns sit at x = -324, 0 and 324, and the first two
  // rows at y = -170 and -534.
  const float width = cellSize.x * float(columns) + spacing.x * float(columns - 1);
  int index = 0;
  for (int i = 0; i < transform()->childCount(); ++i) {
    plat::Transform* child = transform()->GetChild(i);
    // Skipped children use up no index, so the later ones close the gap.
    if (!child->gameObject()->activeSelf() || child->gameObject()->isDestroying()) continue;
    const int row = index / columns;
    const int column = index % columns;
    child->localPosition.x = -width * 0.5f + cellSize.x * 0.5f + float(column) * (cellSize.x + spacing.x);
    child->localPosition.y = -cellSize.y * 0.5f - float(row) * (cellSize.y + spacing.y);
    ++index;
  }
}

}  // namespace game
