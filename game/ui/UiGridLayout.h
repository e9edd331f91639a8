#pragma once
// Lays the children of its object out in rows of a fixed column count.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace game {

class UiGridLayout : public plat::Component {
 public:
  int constraintCount = 3;  // columns
  plat::Vector2 cellSize{300, 340};
  plat::Vector2 spacing{24, 24};

  // Writes each active child's local position (row-major from the top left).
  void Arrange();
  void LateUpdate() override { Arrange(); }
};

}  // namespace game
