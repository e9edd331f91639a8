/*
 * Draws the rim as a Shape on a child object, made on the first enable that finds an Image and
 * afterwards only switched on and off. A size given to UpdateOutline before the rim exists is
 * stored and applied by the next OnEnable.
 */
#include "game/ui/SpriteOutline.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"

namespace game {

plat::Image* SpriteOutline::Image() {
  if (_spriteRenderer == nullptr) _spriteRenderer = GetComponent<plat::Image>();
  return _spriteRenderer;
}

void SpriteOutline::OnEnable() {
  if (Image() == nullptr) return;
  if (!rim_) {
    plat::GameObject* g = plat::GameObject::Create("Outline", transform());
    auto* rect = g->AddComponent<plat::RectTransform>();
    rect->StretchToParent();
    rim_ = plat::Ref<plat::Shape>(g->AddComponent<plat::Shape>());
  }
  rim_->gameObject()->SetActive(true);
  UpdateOutline(_outlineSize);
}

void SpriteOutline::OnDisable() {
  if (plat::Shape* rim = rim_.get()) rim->gameObject()->SetActive(false);
}

void SpriteOutline::UpdateOutline(float outline) {
  _outlineSize = outline;
  plat::Shape* rim = rim_.get();
  if (rim == nullptr) return;
  const float width = outline * kUnitsPerStep;
  rim->color = plat::Color::clear();
  // The color field is read only here, so a change to it shows after the next UpdateOutline or
  // enable.
  rim->outlineColor = color;
  rim->outlineWidth = width;
  rim->cornerRadius = 24;
  // Widens the stretched rect by the outline width on each side: size 1 gives width 6, so 12 units
  // more in both directions.
  if (auto* rect = rim->GetComponent<plat::RectTransform>()) rect->sizeDelta = {width * 2, width * 2};
}

}  // namespace game
