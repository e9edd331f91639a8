/*
 * Stores two corner offsets and moves the object to their midpoint: (10, 0) and (30, 20) give (20,
 * 10).
 */
#include "game/play/RectOffsets.h"

#include "platform/engine/GameObject.h"

namespace game {

void RectOffsets::SetOffsets(plat::Vector2 lowerLeft, plat::Vector2 upperRight) {
  offsetMin_ = lowerLeft;
  offsetMax_ = upperRight;
  plat::Vector2 centre = (lowerLeft + upperRight) * 0.5f;
  transform()->localPosition.x = centre.x;
  transform()->localPosition.y = centre.y;
}

}  // namespace game
