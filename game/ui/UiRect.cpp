/*
 * Sets anchors, position and size together, so no value from an earlier layout remains; the pivot
 * is left alone.
 */
#include "game/ui/UiRect.h"

namespace game {

void UiRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With the default centred pivot, insets of 10 left and 30 right move the centre by -10 and
  // narrow the rect by 40.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
}

void UiRect::Place(plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size) {
  anchorMin = anchor;
  anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

}  // namespace game
