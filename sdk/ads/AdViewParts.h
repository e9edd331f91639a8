#pragma once
// Building blocks of the in-house ad skins: a canvas above everything, laid-out
// rectangles, pictures, the countdown badge and the round close button.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

namespace orq {

class AdViewParts {
 public:
  // Above the game's own canvases and popups.
  static constexpr int kTopSortingOrder = 30000;

  struct CountDown {
    plat::GameObject* root = nullptr;
    plat::Image* fill = nullptr;
    plat::Text* text = nullptr;
  };

  // Makes `object` a screen canvas on top unless it already sits inside a canvas.
  static void EnsureTopCanvas(plat::GameObject* object);
  // A child laid out by anchors (min..max of the parent), offset and size.
  static plat::GameObject* Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchorMin,
                                plat::Vector2 anchorMax, plat::Vector2 position, plat::Vector2 size);
  static plat::GameObject* Stretch(const std::string& name, plat::Transform* parent);
  static plat::Image* Picture(plat::GameObject* object, const std::string& sprite, plat::Color color);
  static plat::Text* Label(plat::GameObject* object, const std::string& text, float fontSize);
  // The app's translation of an ad text, or the English one when the app has none.
  static std::string Say(const std::string& key, const std::string& english);
  static plat::Button* MakeButton(plat::GameObject* object, std::function<void()> onClick, float pressedScale = 0.92f);
  // A dark disc with a draining filled circle and the seconds left.
  static CountDown MakeCountDown(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position, float size);
  static plat::Button* MakeCloseButton(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position, float size,
                                       std::function<void()> onClick);
};

}  // namespace orq
