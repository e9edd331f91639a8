#pragma once
// A picture of the interface: a sprite by key (drawn procedurally by the front end), a tint,
// an optional material ("Sprite-Outline", "Gray") and a size in reference units.
#include <string>

#include "game/ui/UiColor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace game {

class UiImage : public plat::Component {
 public:
  std::string sprite;
  UiColor color = UiColor::White();
  std::string material;  // "" = the default material
  plat::Vector2 size{100, 100};
  // Properties of the outline material.
  UiColor outlineColor = UiColor::White();
  float outlineSize = 0;

  static constexpr float kNativeSize = 128;  // every generated sprite's own size
  void SetNativeSize() { size = {kNativeSize, kNativeSize}; }
};

}  // namespace game
