/*
 * Builds canvases, pictures, captions and buttons as objects with a RectTransform and the
 * components they need. The builders stack: Image and Text start from Rect, Label from Text,
 * Button from Image and Label, and PopupSheet from Image and Label. Two lookups go by child name,
 * so SafeAreaOf depends on the "SafeArea" child made by Canvas, and LeadingIcon on the "Text"
 * child made by Button.
 */
#include "game/ui/UiFactory.h"

#include <charconv>

#include "game/ui/ButtonCommon.h"
#include "game/ui/SafeArea.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"

namespace game {

namespace {

// Dark rim under white captions so they read on any button or backdrop.
constexpr plat::Color kTextOutline{0.16f, 0.1f, 0.22f, 0.85f};

// Backdrops and plain fills may be distorted to cover their rect, so Image does not preserve their
// aspect. The rfind call at position 0 is a prefix test.
bool StretchesToFill(const std::string& sprite) {
  return sprite.rfind("bg_", 0) == 0 || sprite == "dim" || sprite == "white" || sprite.empty();
}

}  // namespace

plat::GameObject* UiFactory::Canvas(const std::string& name, bool withSafeArea) {
  plat::GameObject* canvas = plat::GameObject::Create(name);
  auto* rect = canvas->AddComponent<plat::RectTransform>();
  rect->sizeDelta = {1080, 1920};
  canvas->AddComponent<plat::Canvas>();
  if (withSafeArea) {
    plat::GameObject* safe = Stretch("SafeArea", canvas->transform());
    safe->AddComponent<SafeArea>();
  }
  return canvas;
}

plat::Transform* UiFactory::SafeAreaOf(plat::GameObject* canvas) {
  plat::Transform* t = canvas->transform()->Find("SafeArea");
  // A canvas made without a safe area serves as the parent itself.
  return t != nullptr ? t : canvas->transform();
}

plat::GameObject* UiFactory::Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchor,
                                  plat::Vector2 position, plat::Vector2 size, bool active) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  auto* rect = g->AddComponent<plat::RectTransform>();
  // With both anchors at one point, sizeDelta is the real size and does not depend on the parent's
  // size.
  rect->SetAnchors(anchor, anchor);
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  g->SetActive(active);
  return g;
}

plat::GameObject* UiFactory::Stretch(const std::string& name, plat::Transform* parent) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  auto* rect = g->AddComponent<plat::RectTransform>();
  rect->StretchToParent();
  // A zero delta on stretched anchors makes the rect exactly as large as the parent.
  rect->sizeDelta = {0, 0};
  return g;
}

bool UiFactory::IsSliced(const std::string& sprite) {
  if (sprite.empty()) return false;
  const plat::SpriteBorder b = plat::SpriteLibrary::Get().Border(sprite);
  // A border on a single side is enough for nine-slicing.
  return b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0;
}

plat::Image* UiFactory::Image(const std::string& name, plat::Transform* parent, const std::string& sprite,
                              plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size, plat::Color color) {
  auto* image = Rect(name, parent, anchor, position, size)->AddComponent<plat::Image>();
  image->sprite = sprite;
  image->color = color;
  // Slicing is tested first, so a bordered sprite is sliced even if its name is one that
  // stretches. Sprites that are neither keep their proportions inside the given size.
  if (IsSliced(sprite)) {
    image->type = plat::Image::Type::Sliced;
  } else if (!StretchesToFill(sprite)) {
    image->preserveAspect = true;
  }
  return image;
}

plat::Text* UiFactory::Text(const std::string& name, plat::Transform* parent, const std::string& text,
                            plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size, float fontSize) {
  auto* label = Rect(name, parent, anchor, position, size)->AddComponent<plat::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->shrinkToFit = true;
  // The default size 56 gets the thicker rim; a caption at size 36, as on a button 90 high, gets
  // 2.
  label->outlineWidth = fontSize >= 40 ? 3 : 2;
  label->outlineColor = kTextOutline;
  return label;
}

plat::Text* UiFactory::Label(const std::string& name, plat::Transform* parent, const std::string& key,
                             plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size, float fontSize) {
  plat::Text* label = Text(name, parent, "", anchor, position, size, fontSize);
  plat::LocalizedText::Bind(label, key);
  return label;
}

plat::Button* UiFactory::Button(const std::string& name, plat::Transform* parent, const std::string& sprite,
                                plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                                std::function<void()> onClick, const std::string& captionKey) {
  plat::Image* image = Image(name, parent, sprite, anchor, position, size);
  // A button without its own picture (faces as children) still takes the press.
  if (sprite.empty()) image->color = plat::Color::clear();
  plat::GameObject* g = image->gameObject();
  auto* button = g->AddComponent<plat::Button>();
  g->AddComponent<plat::Animator>("ui_screens");
  g->AddComponent<ButtonCommon>();
  // An empty function is not added, so a button may be built first and given its action later.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!captionKey.empty()) {
    // The caption scales with the button: 400 x 100 gives a box of 344 x 80 and font size 40,
    // raised 6 units above the centre.
    plat::Text* text = Label("Text", g->transform(), captionKey, kCenter, {0, 6}, {size.x * 0.86f, size.y * 0.8f},
                             size.y * 0.4f);
    text->bold = true;
  }
  return button;
}

plat::Image* UiFactory::LeadingIcon(plat::Button* button, const std::string& sprite, float iconSize) {
  // The button needs a RectTransform anchored at one point, as Button makes it, because sizeDelta
  // is read as its real width and height.
  auto* rect = button->GetComponent<plat::RectTransform>();
  const plat::Vector2 size = rect->sizeDelta;
  const float margin = size.y * 0.25f;
  // Positions count from the button's centre. For a 400 x 100 button and an icon of 60, margin is
  // 25, left is -175 and the icon's centre lies at -145.
  const float left = -size.x / 2 + margin;
  plat::Image* icon = Image("Icon", button->transform(), sprite, kCenter, {left + iconSize / 2, 0}, {iconSize, iconSize});
  // A button built without a caption key has no such child and only gets the icon.
  if (plat::Transform* caption = button->transform()->Find("Text")) {
    auto* captionRect = caption->gameObject()->GetComponent<plat::RectTransform>();
    // Half a margin separates icon and caption. In the same example the caption runs from -102.5
    // to 175, so its centre is 36.25 and its width 277.5.
    const float from = left + iconSize + margin * 0.5f, to = size.x / 2 - margin;
    captionRect->anchoredPosition.x = (from + to) / 2;
    captionRect->sizeDelta.x = to - from;
  }
  return icon;
}

plat::GameObject* UiFactory::PopupSheet(plat::GameObject* root, const std::string& titleKey, plat::Vector2 size) {
  // A modal cover: the level beneath takes no drags or taps while a panel is up.
  Image("Dim", root->transform(), "dim", kCenter, {0, 0}, {1080, 2400}, {0.04f, 0.02f, 0.1f, 0.62f})->blocksWorld = true;
  // The sheet is a sibling of the dimmer, while ribbon and title hang below the sheet and follow
  // it. Their widths scale with it: a sheet 900 wide gets a ribbon of 738 and a title of 630.
  plat::Image* sheet = Image("Sheet", root->transform(), "panel", kCenter, {0, 0}, size);
  plat::Image* ribbon = Image("Ribbon", sheet->transform(), "ribbon", kTop, {0, -10}, {size.x * 0.82f, 150});
  plat::Text* t = Label("Title", ribbon->transform(), titleKey, kCenter, {0, 8}, {size.x * 0.7f, 110}, 64);
  t->bold = true;
  return sheet->gameObject();
}

int UiFactory::AsInt(const plat::Text* text, int fallback) {
  if (text == nullptr) return fallback;
  int value = 0;
  const char* first = text->text.data();
  const char* last = first + text->text.size();
  // The whole text must be a number that fits an int: "12" and "-3" parse, while "12 ", "+5",
  // "1,000" and an overflowing value give the fallback.
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return fallback;
  return value;
}

}  // namespace game
