#pragma once
// The tutorial overlays of levels 1 (drag), 2 (tap) and 3 (compare the numbers), with their
// steps wired to the tutorial manager's operations.
#include "platform/engine/GameObject.h"

namespace game {

class TutorialOverlays {
 public:
  static constexpr float kWaitAfterFirstTap = 2.5f;

  static plat::Template Level1();
  static plat::Template Level2();
  static plat::Template Level3();
};

}  // namespace game
