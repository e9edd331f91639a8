#pragma once
// The screens name their pictures by their own keys (bg_menu, button_orange, skin_3, ...);
// this table points each of them at a picture of the sprite library.
#include <string>

namespace game {

class UiSprites {
 public:
  // Adds the screen keys to the sprite library as aliases (idempotent).
  static void Register();
  // The library picture a screen key draws ("" when there is none).
  static std::string Resolve(const std::string& screenKey);
};

}  // namespace game
