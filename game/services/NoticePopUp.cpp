/*
 * Builds the notice pop-up's object tree in code and runs its life from opening tween to closing
 * fade. Two components on the root share the work: Notification holds the text and destroys the
 * object, while NoticePopUp shows that text and animates the panel. The OK button, an end-of-round
 * message and a scene change all meet in OnClickOk, which lets only the first of them through.
 */
#include "game/services/NoticePopUp.h"

#include "game/play/MessageManager.h"
#include "game/services/Notification.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"

namespace game {

namespace {
plat::GameObject* Place(const char* name, plat::Transform* parent, plat::Vector2 position, plat::Vector2 size) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  auto* rt = g->AddComponent<plat::RectTransform>();
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return g;
}
}  // namespace

plat::Template NoticePopUp::Template() {
  return [](plat::Transform* parent) {
    plat::GameObject* root = plat::GameObject::Create("NoticePopUp", parent);
    root->AddComponent<plat::RectTransform>()->StretchToParent();
    // Outside a canvas (no safe area set) it brings its own, above the screens.
    if (parent == nullptr || parent->gameObject()->GetComponentInParent<plat::Canvas>() == nullptr) {
      root->AddComponent<plat::Canvas>()->sortingOrder = kFallbackSortingOrder;
    }
    auto* popup = root->AddComponent<NoticePopUp>();
    popup->notice = root->AddComponent<Notification>();
    popup->group = root->AddComponent<plat::CanvasGroup>();
    // Starts invisible; the opening tween raises the alpha.
    popup->group->alpha = 0;

    plat::GameObject* dim = plat::GameObject::Create("Dim", root->transform());
    dim->AddComponent<plat::RectTransform>()->StretchToParent();
    auto* cover = dim->AddComponent<plat::Image>();
    cover->color = plat::Color(0, 0, 0, 0.5f);  // takes the presses around the panel
    cover->blocksWorld = true;

    plat::GameObject* sheet = Place("Panel", root->transform(), {0, 0}, {820, 480});
    auto* face = sheet->AddComponent<plat::Shape>();
    face->color = plat::Color::Hex(0xfff8ec);
    face->cornerRadius = 44;
    face->outlineWidth = 6;
    face->outlineColor = plat::Color::Hex(0xc98b3c);
    face->shadow = 24;
    face->raycastTarget = true;
    popup->panel = sheet->transform();

    auto* text = Place("Description", sheet->transform(), {0, 70}, {740, 250})->AddComponent<plat::Text>();
    text->fontSize = 52;
    text->color = plat::Color::Hex(0x4a2f12);
    text->shrinkToFit = true;
    popup->label = text;

    plat::GameObject* ok = Place("BtnOk", sheet->transform(), {0, -150}, {300, 120});
    auto* okFace = ok->AddComponent<plat::Shape>();
    okFace->color = plat::Color::Hex(0x5ccf5a);
    okFace->gradient = true;
    okFace->bottomColor = plat::Color::Hex(0x2e9d3a);
    okFace->cornerRadius = 60;
    okFace->outlineWidth = 4;
    okFace->outlineColor = plat::Color::Hex(0x1f6e28);
    okFace->raycastTarget = true;
    auto* caption = Place("Text", ok->transform(), {0, 0}, {280, 110})->AddComponent<plat::Text>();
    plat::LocalizedText::Bind(caption, "txt_ok");
    caption->fontSize = 60;
    caption->bold = true;
    popup->okButton = ok->AddComponent<plat::Button>();
    // Bound to the pop-up's own OnClickOk, not the Notification's, so that a press gets the fade
    // and the single-close guard before the notice is destroyed.
    popup->okButton->onClick.AddListener([popup] { popup->OnClickOk(); });
    return root;
  };
}

void NoticePopUp::OnEnable() {
  // Recorded once: a later disable and enable keeps the scene the notice was first raised over,
  // which LateUpdate compares against.
  if (plat::Scene* scene = plat::SceneManager::GetActiveScene(); scene != nullptr && sceneHandle_ < 0)
    sceneHandle_ = scene->handle();
  // The flag prevents a second subscription on re-enable and tells OnDisable whether there is one
  // to remove.
  if (MessageManager::Instance != nullptr && !subscribed_) {
    for (TeeMessageType t : {TeeMessageType::OnGameWin, TeeMessageType::OnGameLose}) MessageManager::Instance->AddSubcriber(t, this);
    subscribed_ = true;
  }
  // Both pointers are null until the template has filled them in, and the tween cannot run without
  // them.
  if (group == nullptr || panel == nullptr) return;
  plat::CanvasGroup* g = group;
  plat::Transform* p = panel;
  p->localScale = {0.7f, 0.7f, 1};
  // Scale follows the same value as alpha: 0.5 gives 0.85. OutBack overshoots its end, so a value
  // of 1.1 makes the panel 1.03 times its size before it settles at 1.
  plat::Tween::Value(0, 1, kInSeconds, [g, p](float t) {
    g->alpha = t;
    const float s = 0.7f + 0.3f * t;
    p->localScale = {s, s, 1};
  })
      .SetEase(plat::Ease::OutBack)
      .SetUpdate(true)
      .SetLink(gameObject());
}

void NoticePopUp::OnDisable() {
  if (subscribed_ && MessageManager::Instance != nullptr)
    for (TeeMessageType t : {TeeMessageType::OnGameWin, TeeMessageType::OnGameLose}) MessageManager::Instance->RemoveSubcriber(t, this);
  // Cleared even if the manager has already gone, so the next OnEnable can subscribe afresh.
  subscribed_ = false;
}

void NoticePopUp::LateUpdate() {
  // Copied each frame because the text is set on the Notification only after the pop-up has been
  // instantiated.
  if (notice != nullptr && label != nullptr) label->text = notice->description;
  // Raised over a screen that has gone (the player went on): it would only hang over the next one.
  const plat::Scene* scene = plat::SceneManager::GetActiveScene();
  // A handle of -1 means no scene was known at opening, and then a scene change does not dismiss
  // the notice. The condition can stay true for several frames; OnClickOk ignores the repeats.
  if (scene != nullptr && sceneHandle_ >= 0 && scene->handle() != sceneHandle_) OnClickOk();
}

void NoticePopUp::Handle(const Message& message) {
  if (message.type == TeeMessageType::OnGameWin || message.type == TeeMessageType::OnGameLose) OnClickOk();
}

void NoticePopUp::OnClickOk() {
  // closing_ is not reset anywhere, so a pop-up can be closed once and is not reusable.
  if (closing_ || notice == nullptr) return;
  closing_ = true;
  okButton->interactable = false;  // one close per pop-up
  plat::CanvasGroup* g = group;
  plat::Transform* p = panel;
  const float from = g->alpha;
  // The fade takes 0.1 * 0.9 = 0.09 seconds, just inside the delay before the object is destroyed.
  // Meanwhile the scale falls to 0.85.
  plat::Tween::Value(from, 0, Notification::CLOSE_DELAY * 0.9f, [g, p](float a) {
    g->alpha = a;
    const float s = 0.85f + 0.15f * a;
    p->localScale = {s, s, 1};
  })
      .SetEase(plat::Ease::Linear)
      .SetUpdate(true)
      .SetLink(gameObject());
  // Runs the notice's action and schedules the destruction. closing_ is already set, so an action
  // that leads back here has no further effect.
  notice->OnClickOk();
}

}  // namespace game
