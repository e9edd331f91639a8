#pragma once
// The skin lesson over the main menu at level 10: the hand shows the menu's skin button, the
// free skin's "BtnFree" in the pop-up it opens, then "BtnUse", which the lesson presses itself.
// Each step's tap spot sits on its target; taps elsewhere fall on the dimmer.
#include "platform/engine/GameObject.h"

namespace game {

class SkinLesson {
 public:
  static constexpr float kShowAfter = 0.3f;    // the hand's placement waits 0.25 s for the target
  static constexpr float kAutoUseAfter = 1.2f;  // the hand rests on "BtnUse" before the press
  static constexpr float kCaptionAbove = 200, kCaptionBelow = -190;  // from the target, canvas units

  static plat::Template Overlay();
};

}  // namespace game
