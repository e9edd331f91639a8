#pragma once
// Small builders for the ad views: laid-out rects, rounded panels, labels and buttons on a
// canvas. Positions are in reference pixels relative to the anchor point in the parent.
#include <functional>
#include <string>

#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {

class Button;
class GameObject;
class Shape;
class Text;
class Transform;

class AdWidgets {
 public:
  static constexpr Vector2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
      kBottomLeft{0, 0}, kBottomRight{1, 0};

  static GameObject* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size);
  static GameObject* Stretch(const std::string& name, Transform* parent);
  static Shape* Panel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                      Color color, float cornerRadius = 24);
  static Text* Label(const std::string& name, Transform* parent, const std::string& text, Vector2 anchor,
                     Vector2 position, Vector2 size, float fontSize, Color color = Color::white(), bool bold = false);
  // A rounded, hit-testable button with a caption.
  static Button* TextButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 anchor,
                            Vector2 position, Vector2 size, Color color, std::function<void()> onClick,
                            float fontSize = 48);
  // The small yellow "Ad" mark every ad surface carries.
  static GameObject* Badge(Transform* parent, Vector2 anchor, Vector2 position, float height = 44);
};

}  // namespace plat
