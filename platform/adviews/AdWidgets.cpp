/*
 * Builds the ad interface in layers: Rect creates and places an object, Panel and Label add a
 * Shape or a Text to it, and TextButton and Badge combine a Panel with a Label. Stretch is the
 * separate route for children that fill their parent. The returned pointers let callers style the
 * result further.
 */
#include "platform/adviews/AdWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

namespace plat {

GameObject* AdWidgets::Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  // With the pivot equal to the anchor, the position is the offset between matching edges: at
  // kTopRight, {-30, -40} puts the right edge 30 inside the parent's and the top edge 40 below it.
  // As both anchors coincide, sizeDelta is the full size.
  rt->pivot = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return g;
}

GameObject* AdWidgets::Stretch(const std::string& name, Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<RectTransform>()->StretchToParent();
  return g;
}

Shape* AdWidgets::Panel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        Color color, float cornerRadius) {
  auto* s = Rect(name, parent, anchor, position, size)->AddComponent<Shape>();
  s->color = color;
  s->cornerRadius = cornerRadius;
  return s;
}

Text* AdWidgets::Label(const std::string& name, Transform* parent, const std::string& text, Vector2 anchor,
                       Vector2 position, Vector2 size, float fontSize, Color color, bool bold) {
  auto* t = Rect(name, parent, anchor, position, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  // The font size is thus an upper limit, and a long text is made smaller to stay in its box.
  t->shrinkToFit = true;
  return t;
}

Button* AdWidgets::TextButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 anchor,
                              Vector2 position, Vector2 size, Color color, std::function<void()> onClick,
                              float fontSize) {
  // A radius of half the height rounds the ends fully: a 140 high button gets 70.
  Shape* face = Panel(name, parent, anchor, position, size, color, size.y * 0.5f);
  face->gradient = true;
  face->bottomColor = color.Scaled(0.75f);
  face->outlineWidth = 3;
  face->outlineColor = color.Scaled(0.5f);
  face->raycastTarget = true;  // the face takes the press
  GameObject* g = face->gameObject();
  // Leaves 12 pixels free at each side and 4 above and below the caption.
  Label("Caption", g->transform(), caption, kCenter, {0, 0}, {size.x - 24, size.y - 8}, fontSize, Color::white(), true);
  auto* b = g->AddComponent<Button>();
  b->onClick.AddListener(std::move(onClick));
  return b;
}

GameObject* AdWidgets::Badge(Transform* parent, Vector2 anchor, Vector2 position, float height) {
  // The proportions follow the height: 56 gives an 84 x 56 plate with lettering of size 39.2.
  Shape* badge = Panel("AdBadge", parent, anchor, position, {height * 1.5f, height}, Color::Hex(0xffc107), height * 0.2f);
  Label("Text", badge->transform(), "Ad", kCenter, {0, 0}, {height * 1.5f, height}, height * 0.7f, Color::Hex(0x222222),
        true);
  return badge->gameObject();
}

}  // namespace plat
