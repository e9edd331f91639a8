#pragma once
// A text on the level's canvas (the power numbers). Drawing is the renderer's business;
// the game writes the text, the size and the font material.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class TextLabel : public plat::Component {
 public:
  std::string text;
  float fontSize = 36.0f;
  std::string fontMaterial;
};

}  // namespace game
