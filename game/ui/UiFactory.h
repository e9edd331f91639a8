#pragma once
// Small builders for the screens made in code: rectangles, pictures, texts and buttons in the
// 1080 x 1920 reference canvas. Positions are relative to the anchor point in the parent.
#include <functional>
#include <string>

#include "platform/render/Color.h"
#include "platform/engine/Vector2.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

namespace plat {
class Text;
class Image;
class Button;
}  // namespace plat

namespace game {


class UiFactory {
 public:
  static constexpr plat::Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1},
      kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kRight{1, 0.5f}, kLeft{0, 0.5f};

  // A root canvas that fills the screen, with a safe-area child that the panels go under.
  static plat::GameObject* Canvas(const std::string& name, bool withSafeArea = true);
  static plat::Transform* SafeAreaOf(plat::GameObject* canvas);

  static plat::GameObject* Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchor,
                                plat::Vector2 position, plat::Vector2 size, bool active = true);
  static plat::GameObject* Stretch(const std::string& name, plat::Transform* parent);
  static plat::Image* Image(const std::string& name, plat::Transform* parent, const std::string& sprite,
                        plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                        plat::Color color = plat::Color::white());
  static plat::Text* Text(const std::string& name, plat::Transform* parent, const std::string& text, plat::Vector2 anchor,
                      plat::Vector2 position, plat::Vector2 size, float fontSize = 56);
  // A text that shows the translation of `key` and follows the language (LocalizedText).
  static plat::Text* Label(const std::string& name, plat::Transform* parent, const std::string& key, plat::Vector2 anchor,
                           plat::Vector2 position, plat::Vector2 size, float fontSize = 56);
  // A button with its picture, an optional caption (a translation key), the click sound and
  // press animation.
  static plat::Button* Button(const std::string& name, plat::Transform* parent, const std::string& sprite,
                          plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                          std::function<void()> onClick, const std::string& captionKey = "");
  // An icon at the left end of a button, its caption moved into the space to the icon's right.
  static plat::Image* LeadingIcon(plat::Button* button, const std::string& sprite, float iconSize);
  // A full-screen dimmer and a centred panel sheet with a title (a translation key); returns the sheet.
  static plat::GameObject* PopupSheet(plat::GameObject* root, const std::string& titleKey, plat::Vector2 size);

  // The text parsed as a whole number; `fallback` when it is not one.
  static int AsInt(const plat::Text* text, int fallback = 0);
  // Sprites drawn nine-sliced (their border kept unscaled) rather than stretched.
  static bool IsSliced(const std::string& sprite);
};

}  // namespace game
