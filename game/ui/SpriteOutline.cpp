#include "game/ui/SpriteOutline.h"

#include "game/ui/UiImage.h"
#include "platform/engine/GameObject.h"

namespace game {

const std::string& SpriteOutline::DefaultMaterial() {
  static const std::string material = "Sprite-Outline";
  return material;
}

UiImage* SpriteOutline::Image() {
  if (_spriteRenderer == nullptr) _spriteRenderer = GetComponent<UiImage>();
  return _spriteRenderer;
}

void SpriteOutline::OnEnable() {
  UiImage* image = Image();
  if (image == nullptr) return;
  _preMat = image->material;
  image->material = DefaultMaterial();
  UpdateOutline(_outlineSize);
}

void SpriteOutline::OnDisable() {
  if (UiImage* image = Image()) image->material = _preMat;
}

void SpriteOutline::UpdateOutline(float outline) {
  UiImage* image = Image();
  if (image == nullptr) return;
  image->outlineColor = color;
  image->outlineSize = outline;
}

}  // namespace game
