#include "game/ui/UiFactory.h"

#include "game/ui/ButtonCommon.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiImage.h"
#include "game/ui/UiRect.h"
#include "game/ui/UiText.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {

plat::GameObject* UiFactory::Canvas(const std::string& name, bool withSafeArea) {
  plat::GameObject* canvas = plat::GameObject::Create(name);
  auto* rect = canvas->AddComponent<UiRect>();
  rect->Stretch();
  rect->sizeDelta = {1080, 1920};
  if (withSafeArea) {
    plat::GameObject* safe = Stretch("SafeArea", canvas->transform());
    safe->AddComponent<SafeArea>();
  }
  return canvas;
}

plat::Transform* UiFactory::SafeAreaOf(plat::GameObject* canvas) {
  plat::Transform* t = canvas->transform()->Find("SafeArea");
  return t != nullptr ? t : canvas->transform();
}

plat::GameObject* UiFactory::Rect(const std::string& name, plat::Transform* parent, plat::Vector2 anchor,
                                  plat::Vector2 position, plat::Vector2 size, bool active) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  g->AddComponent<UiRect>()->Place(anchor, position, size);
  g->transform()->localPosition = {position.x, position.y, 0};
  g->SetActive(active);
  return g;
}

plat::GameObject* UiFactory::Stretch(const std::string& name, plat::Transform* parent) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  g->AddComponent<UiRect>()->Stretch();
  return g;
}

UiImage* UiFactory::Image(const std::string& name, plat::Transform* parent, const std::string& sprite,
                          plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size, UiColor color) {
  auto* image = Rect(name, parent, anchor, position, size)->AddComponent<UiImage>();
  image->sprite = sprite;
  image->size = size;
  image->color = color;
  return image;
}

UiText* UiFactory::Text(const std::string& name, plat::Transform* parent, const std::string& text, plat::Vector2 anchor,
                        plat::Vector2 position, plat::Vector2 size, float fontSize) {
  auto* label = Rect(name, parent, anchor, position, size)->AddComponent<UiText>();
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

UiButton* UiFactory::Button(const std::string& name, plat::Transform* parent, const std::string& sprite,
                            plat::Vector2 anchor, plat::Vector2 position, plat::Vector2 size,
                            std::function<void()> onClick, const std::string& caption) {
  UiImage* image = Image(name, parent, sprite, anchor, position, size);
  plat::GameObject* g = image->gameObject();
  auto* button = g->AddComponent<UiButton>();
  g->AddComponent<plat::Animator>("ui_screens");
  g->AddComponent<ButtonCommon>();
  if (onClick) button->AddListener(std::move(onClick));
  if (!caption.empty()) {
    UiText* text = Text("Text", g->transform(), caption, kCenter, {0, 0}, size, size.y * 0.42f);
    text->bold = true;
  }
  return button;
}

plat::GameObject* UiFactory::PopupSheet(plat::GameObject* root, const std::string& title, plat::Vector2 size) {
  Image("Dim", root->transform(), "dim", kCenter, {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
  UiImage* sheet = Image("Sheet", root->transform(), "panel", kCenter, {0, 0}, size);
  UiImage* ribbon = Image("Ribbon", sheet->transform(), "ribbon", kTop, {0, 0}, {size.x * 0.8f, 150});
  UiText* t = Text("Title", ribbon->transform(), title, kCenter, {0, 10}, {size.x * 0.8f, 120}, 64);
  t->bold = true;
  return sheet->gameObject();
}

}  // namespace game
