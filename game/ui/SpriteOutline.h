#pragma once
// Rims the picture of its object with an outline while enabled (the selected skin, hints).
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"

namespace plat {
class Image;
class Shape;
}  // namespace plat

namespace game {

class SpriteOutline : public plat::Component {
 public:
  plat::Color color = plat::Color::white();
  float _outlineSize = 1;

  void UpdateOutline(float outline);

  void OnEnable() override;
  void OnDisable() override;

  static constexpr float kUnitsPerStep = 6;  // outline width in canvas units per size step

 private:
  plat::Image* Image();
  plat::Image* _spriteRenderer = nullptr;
  plat::Ref<plat::Shape> rim_;
};

}  // namespace game
