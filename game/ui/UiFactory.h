#pragma once
// Small builders for the screens made in code: rectangles, pictures, texts and buttons in the
// 1080 x 1920 reference canvas. Positions are relative to the anchor point in the parent.
#include <functional>
#include <string>

#include "game/ui/UiColor.h"
#include "platform/engine/Vector2.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

namespace game {

class UiButton;
class UiImage;
class UiText;

class UiFactory {
 public:
  static constexpr plat::Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1},
      kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

  // A root canvas that fills the screen, with a safe-area child that the panels go under.
  static plat::GameObject* Canvas(const std::string& name, bool withSafeArea = true);
  static plat::Transform* SafeAreaOf(plat::GameObject* canvas);

  static plat::GameObject* Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchor,
                                plat::Vector2 position, plat::Vector2 size, bool active = true);
  static plat::GameObject* Stretch(const std::string& name, plat::Transform* parent);
  static UiImage* Image(const std::string& name, plat::Transform* parent, const std::string& sprite,
                        plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                        UiColor color = UiColor::White());
  static UiText* Text(const std::string& name, plat::Transform* parent, const std::string& text, plat::Vector2 anchor,
                      plat::Vector2 position, plat::Vector2 size, float fontSize = 56);
  // A button with its picture, an optional caption, the click sound and press animation.
  static UiButton* Button(const std::string& name, plat::Transform* parent, const std::string& sprite,
                          plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                          std::function<void()> onClick, const std::string& caption = "");
  // A full-screen dimmer and a centred panel sheet with a title; returns the sheet.
  static plat::GameObject* PopupSheet(plat::GameObject* root, const std::string& title, plat::Vector2 size);
};

}  // namespace game
