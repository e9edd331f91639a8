#pragma once
// Where things stand in the gameplay scene: floor slots, the opening framing point,
// the end-of-level zoom goals. Units are those of the level's canvas.
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Vector2.h"

namespace game {

class LevelLayout {
 public:
  // Position slot of each object, object 0 first, for 1 to 4 objects; nothing otherwise.
  static std::optional<std::array<int, 4>> IndexInit(int count);
  // Label size factor by object count.
  static float SizeTextInit(int count);
  // Slot that becomes the object's parent (slots 4 - count .. 3).
  static int ParentSlot(int count, int index) { return 4 - count + index; }
  // The labels of a floor stand in two rows, even objects above, odd ones below, the height
  // of a number's glyphs apart: neighbours never share a line, and a label only has to leave
  // room for the labels of its own row. Both rows fit between the pictures and the floor above.
  static constexpr float kMaxLabelWidth = 260;
  static constexpr float kLabelGap = 14;
  // Half the height of a number's glyphs (digits and outline), in font sizes.
  static constexpr float kInkHalfHeight = 0.46f;
  // A box tall enough for a line of text, so that only the width can shrink it.
  static float LabelBoxHeight(float fontSize) { return std::ceil(fontSize * 1.36f); }
  static float LabelShiftY(int index, float fontSize) { return (index % 2 == 0 ? 1.0f : -1.0f) * kInkHalfHeight * fontSize; }
  // Width of label `index` given every label's x on the floor: up to its nearest neighbour of
  // the same row, at most kMaxLabelWidth. The label shrinks its text into that box.
  static float LabelWidth(const std::vector<float>& labelX, int index);

  // The framing point of the opening move for a target on tower t, floor f.
  static plat::Vector2 StartFramingPoint(int towerIndex, int floorIndex);
  // No opening move when the target is already in the first view.
  static bool HasOpeningMove(plat::Vector2 framingPoint);

  // The end-of-level zoom: offsets glide toward ZoomGoal and are then set to ZoomFinal.
  static plat::Vector2 ZoomGoal(int floorIndex) { return {-343.0f, 550.0f - 440.0f * float(floorIndex)}; }
  static plat::Vector2 ZoomFinal(int floorIndex) { return {-343.0f, 790.0f - 440.0f * float(floorIndex)}; }
};

}  // namespace game
