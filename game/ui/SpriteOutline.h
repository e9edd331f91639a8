#pragma once
// Puts the shared outline material on the image of its object while enabled.
#include <string>

#include "game/ui/UiColor.h"
#include "platform/engine/Component.h"

namespace game {

class UiImage;

class SpriteOutline : public plat::Component {
 public:
  UiColor color = UiColor::White();
  float _outlineSize = 1;

  void UpdateOutline(float outline);

  void OnEnable() override;
  void OnDisable() override;

  static const std::string& DefaultMaterial();

 private:
  UiImage* Image();
  UiImage* _spriteRenderer = nullptr;
  std::string _preMat;
};

}  // namespace game
