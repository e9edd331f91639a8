#pragma once
// What a tutorial reaches of the main menu: the skin lesson opens the menu's skin pop-up.
// The menu's controller implements it; the lesson finds it among the scene's components.

namespace game {

class IMainMenuScreen {
 public:
  virtual ~IMainMenuScreen() = default;
  virtual void OnClickSkinBtn() = 0;
};

}  // namespace game
