/*
 * Builds the object trees of ad views by adding engine components to game objects and handing back
 * plain pointers to them. A piece begins as a rectangle from Rect, onto which Picture, Label or
 * MakeButton each put one component; the countdown badge and the close button are put together
 * from these. Nothing is remembered here, so the caller keeps the returned pointers and updates
 * the parts itself.
 */
#include "sdk/ads/AdViewParts.h"

#include "platform/engine/Transform.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/system/Localization.h"

namespace orq {

void AdViewParts::EnsureTopCanvas(plat::GameObject* object) {
  // The walk starts at the object itself, so a canvas on it counts as much as one on an ancestor,
  // and a second call adds nothing.
  for (plat::Transform* t = object->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<plat::Canvas>()) return;
  auto* canvas = object->AddComponent<plat::Canvas>();
  canvas->sortingOrder = kTopSortingOrder;
}

plat::GameObject* AdViewParts::Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchorMin,
                                    plat::Vector2 anchorMax, plat::Vector2 position, plat::Vector2 size) {
  auto* g = plat::GameObject::Create(name, parent);
  auto* rt = g->AddComponent<plat::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return g;
}

// With the anchors on opposite corners the size counts relative to the parent, so zero offset and
// zero size cover it exactly.
plat::GameObject* AdViewParts::Stretch(const std::string& name, plat::Transform* parent) {
  return Rect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

plat::Image* AdViewParts::Picture(plat::GameObject* object, const std::string& sprite, plat::Color color) {
  auto* img = object->AddComponent<plat::Image>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

plat::Text* AdViewParts::Label(plat::GameObject* object, const std::string& text, float fontSize) {
  auto* label = object->AddComponent<plat::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->bold = true;
  // Without wrapping, a long translation stays on one line and is made smaller to fit its
  // rectangle.
  label->wrap = false;
  label->shrinkToFit = true;
  label->outlineWidth = 3;
  label->outlineColor = plat::Color::black().WithAlpha(0.7f);
  return label;
}

plat::Button* AdViewParts::MakeButton(plat::GameObject* object, std::function<void()> onClick, float pressedScale) {
  auto* button = object->AddComponent<plat::Button>();
  button->pressedScale = pressedScale;
  button->onClick.AddListener(std::move(onClick));
  return button;
}

// All measures follow size: 100 gives an outline of 4, a circle 84 wide and a font size of 50. The
// text starts empty and the fill amount is not set here; the caller drives both.
AdViewParts::CountDown AdViewParts::MakeCountDown(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position,
                                                  float size) {
  CountDown c;
  c.root = Rect("CountDown", parent, anchor, anchor, position, {size, size});
  auto* disc = c.root->AddComponent<plat::Shape>();
  disc->kind = plat::Shape::Kind::Circle;
  disc->color = plat::Color::black().WithAlpha(0.6f);
  disc->outlineWidth = size * 0.04f;
  disc->outlineColor = plat::Color::white().WithAlpha(0.8f);
  disc->raycastTarget = true;  // a press on the badge is no click on the ad below
  auto* fillObject = Rect("CountDownCircle", c.root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {size * 0.84f, size * 0.84f});
  c.fill = Picture(fillObject, "circle", plat::Color::Hex(0xf5a623, 0.85f));
  // The disc behind already catches the press.
  c.fill->raycastTarget = false;
  c.fill->type = plat::Image::Type::Filled;
  c.fill->fillMethod = plat::Image::FillMethod::Vertical;
  c.text = Label(Stretch("CountDownText", c.root->transform()), "", size * 0.5f);
  return c;
}

plat::Button* AdViewParts::MakeCloseButton(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position,
                                           float size, std::function<void()> onClick) {
  auto* g = Rect("CloseBtn", parent, anchor, anchor, position, {size, size});
  Picture(g, "button_round_red", plat::Color::white());
  auto* icon = Picture(Rect("Icon", g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f}),
                       "icon_close", plat::Color::white());
  // The icon lets the press through to the round picture, which sits on the same object as the
  // button.
  icon->raycastTarget = false;
  return MakeButton(g, std::move(onClick));
}

// Has is asked first, so a missing key gives the English text and not whatever Get makes of it.
std::string AdViewParts::Say(const std::string& key, const std::string& english) {
  return plat::Localization::Has(key) ? plat::Localization::Get(key) : english;
}

}  // namespace orq
