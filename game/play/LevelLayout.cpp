/*
 * Computes slots, label sizes and the opening framing point from counts and indices, without
 * keeping any state.
 */
#include "game/play/LevelLayout.h"

#include <algorithm>

namespace game {

std::optional<std::array<int, 4>> LevelLayout::IndexInit(int count) {
  switch (count) {
    case 1: return std::array<int, 4>{3, -1, -1, -1};
    case 2: return std::array<int, 4>{1, 3, -1, -1};
    case 3: return std::array<int, 4>{0, 4, 3, -1};
    case 4: return std::array<int, 4>{0, 1, 2, 3};
    default: return std::nullopt;
  }
}

float LevelLayout::SizeTextInit(int count) {
  switch (count) {
    case 1: return 1.2f;
    case 2: return 1.13f;
    case 3: return 1.06f;
    default: return 1.0f;
  }
}

float LevelLayout::LabelWidth(const std::vector<float>& labelX, int index) {
  float width = kMaxLabelWidth;
  // Starting at the parity and stepping by two visits one row. For x values 0, 100, 200 and index
  // 0, just 200 counts: 200 - 14 = 186.
  for (int j = index % 2; j < int(labelX.size()); j += 2)
    if (j != index) width = std::min(width, std::fabs(labelX[j] - labelX[index]) - kLabelGap);
  return std::max(width, 0.0f);
}

plat::Vector2 LevelLayout::StartFramingPoint(int towerIndex, int floorIndex) {
  float x = -150.0f - 450.0f * float(towerIndex);
  // Floors 0 to 4 share one height; floor 5 gives 684 - 1470 = -786.
  float y = floorIndex <= 4 ? -200.0f : 684.0f - 294.0f * float(floorIndex);
  return {x, y};
}

// Exact comparison works because tower 0 with a low floor yields these very constants.
bool LevelLayout::HasOpeningMove(plat::Vector2 p) { return !(p.x == -150.0f && p.y == -200.0f); }

}  // namespace game
