#pragma once
// A text of the interface; drawing is the front end's business.
#include <string>

#include "game/ui/UiColor.h"
#include "platform/engine/Component.h"

namespace game {

class UiText : public plat::Component {
 public:
  std::string text;
  float fontSize = 48;
  UiColor color = UiColor::White();
  bool bold = false;

  // The text parsed as a whole number; `fallback` when it is not one.
  int AsInt(int fallback = 0) const;
};

}  // namespace game
