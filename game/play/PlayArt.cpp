/*
 * Puts sprites and texts on level objects as components and measures how wide a text is drawn.
 * Label sets the box, glyph style and sorting; FitLabel replaces the box and turns shrinking on,
 * and InkWidth reads both, so it gives the fitted width only after FitLabel has run. Localized
 * stands apart and just picks a string.
 */
#include "game/play/PlayArt.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/system/Localization.h"

namespace game {

const plat::Color PlayArt::kLabelColor = plat::Color::Hex(0xffffff);
const plat::Color PlayArt::kLabelOutline = plat::Color::Hex(0x2a1c2e);
const plat::Color PlayArt::kHeroLabelColor = plat::Color::Hex(0xffe14a);

plat::SpriteRenderer* PlayArt::Sprite(plat::GameObject* g, const std::string& key, plat::Vector2 size) {
  auto* sr = g->AddComponent<plat::SpriteRenderer>();
  sr->sprite = key;
  sr->size = size;
  return sr;
}

plat::Text* PlayArt::Label(plat::GameObject* g, const std::string& text, float fontSize, plat::Vector2 box) {
  // An existing RectTransform is reused, with only its size replaced.
  auto* rt = g->GetComponent<plat::RectTransform>();
  if (rt == nullptr) rt = g->AddComponent<plat::RectTransform>();
  rt->sizeDelta = box;
  auto* t = g->AddComponent<plat::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = true;
  t->wrap = false;
  t->color = kLabelColor;
  // The outline grows with the font: size 58 gives about 5.2 units.
  t->outlineWidth = fontSize * 0.09f;
  t->outlineColor = kLabelOutline;
  // Its own sorting: texts are drawn with the level's sprites, and a later sprite would cover it.
  auto* sorting = g->AddComponent<plat::Canvas>();
  sorting->SetRenderMode(plat::Canvas::RenderMode::WorldSpace);
  sorting->overrideSorting = true;
  sorting->sortingOrder = kLabelOrder;
  return t;
}

void PlayArt::FitLabel(plat::Text* label, plat::Vector2 box) {
  if (auto* rt = label->GetComponent<plat::RectTransform>()) rt->sizeDelta = box;
  label->shrinkToFit = true;
}

float PlayArt::InkWidth(const plat::Text& label) {
  int w = 0, h = 0;
  // Measuring takes whole pixels, at least 1, so a tiny font does not round to 0.
  const int px = std::max(1, int(std::lround(label.fontSize)));
  float width = plat::FontLibrary::Get().Measure(label.text, px, label.bold, w, h)
                    ? float(w)
                    : 0.6f * label.fontSize * float(label.text.size());  // no font: a fair guess
  // The outline sticks out on both sides, hence twice its width.
  width += 2 * label.outlineWidth;
  const auto* rt = label.GetComponent<plat::RectTransform>();
  return label.shrinkToFit && rt != nullptr ? std::min(width, rt->sizeDelta.x) : width;
}

std::string PlayArt::Localized(const std::string& key, const std::string& fallback) {
  std::string text = plat::Localization::Get(key);
  // An empty result counts as missing; with no fallback either, the key itself is shown.
  if (!text.empty()) return text;
  return fallback.empty() ? key : fallback;
}

}  // namespace game
