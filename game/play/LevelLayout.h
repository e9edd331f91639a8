#pragma once
// Where things stand in the gameplay scene: floor slots, the opening framing point,
// the end-of-level zoom goals. Units are those of the level's canvas.
#include <array>
#include <optional>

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
  // Vertical shift of object i's label so neighbours do not overlap.
  static float LabelShiftY(int index) { return index % 2 == 0 ? 20.0f : -20.0f; }

  // The framing point of the opening move for a target on tower t, floor f.
  static plat::Vector2 StartFramingPoint(int towerIndex, int floorIndex);
  // No opening move when the target is already in the first view.
  static bool HasOpeningMove(plat::Vector2 framingPoint);

  // The end-of-level zoom: offsets glide toward ZoomGoal and are then set to ZoomFinal.
  static plat::Vector2 ZoomGoal(int floorIndex) { return {-343.0f, 550.0f - 440.0f * float(floorIndex)}; }
  static plat::Vector2 ZoomFinal(int floorIndex) { return {-343.0f, 790.0f - 440.0f * float(floorIndex)}; }
};

}  // namespace game
