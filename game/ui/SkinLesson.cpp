#include "game/ui/SkinLesson.h"

#include <functional>
#include <memory>
#include <string>

#include "game/play/FocusTutorialHandler.h"
#include "game/play/PlayArt.h"
#include "game/play/TutorialManager.h"
#include "game/play/TutorialStep.h"
#include "game/ui/UiFactory.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

using F = UiFactory;

// From the fingertip to the centre of the 160x160 hand picture turned upside down: the hand
// hangs above the point it shows, clear of the banner at the bottom of the screen.
constexpr plat::Vector2 kHandTipOffset{-6, 70};

struct LessonStep {
  const char* name;
  const char* target;   // the scene object the hand shows
  const char* textKey;  // the caption's translation key and its English text
  const char* english;
  float captionOffset;  // canvas units above (+) or below (-) the target
  bool autoUse;         // the lesson presses "BtnUse" itself
};

constexpr LessonStep kSteps[] = {
    {"StepSkinBtn", "BtnSkin", "txt_tutorial_skin_open", "New skins! Tap here", SkinLesson::kCaptionAbove, false},
    {"StepFree", "BtnFree", "txt_tutorial_skin_free", "This one is free: take it!", SkinLesson::kCaptionBelow, false},
    {"StepUse", "BtnUse", "txt_tutorial_skin_use", "Now your hero wears it", SkinLesson::kCaptionBelow, true},
};

// Same canvas x, the target's y plus the offset.
void PlaceCaption(plat::Text* caption, const plat::GameObject* target, float offset) {
  plat::Transform* t = caption->transform();
  const plat::Vector3 at = plat::RectTransform::CanvasPosition(target->transform());
  const plat::Vector3 now = plat::RectTransform::CanvasPosition(t);
  t->SetPosition(plat::RectTransform::WorldPositionDrawnAt(t, {now.x, at.y + offset, now.z}));
}

void AddStep(const LessonStep& step, plat::Transform* steps, TutorialManager* m, FocusTutorialHandler* focus,
             plat::Text* caption) {
  plat::GameObject* g = F::Stretch(step.name, steps);
  g->SetActive(false);
  auto* state = g->AddComponent<TutorialStep>();
  std::function<void()> onTap;
  if (std::string(step.target) == "BtnSkin") onTap = [m] { m->OnClickSkinBtn(); };
  if (std::string(step.target) == "BtnFree") onTap = [m] { m->OnClickFreeBtn(); };
  if (step.autoUse) onTap = [m] { m->AutoUseSkin(); };
  // The tap spot is the focus's mask: it lands on the target with the hand.
  plat::Image* ring = F::Image("Tap", g->transform(), "glow", F::kCenter, {0, 0}, {260, 260}, {1, 0.95f, 0.6f, 0.7f});
  plat::Button* tap = ring->gameObject()->AddComponent<plat::Button>();
  tap->onClick.AddListener(onTap);
  plat::GameObject* spot = ring->gameObject();
  plat::GameObject* hand = m->handObject;
  auto enteredAt = std::make_shared<double>(-1);
  const std::string target = step.target;
  const std::string text = PlayArt::Localized(step.textKey, step.english);
  state->onEnterState = {[=] {
    *enteredAt = plat::Time::time();
    for (plat::GameObject* o : {hand, spot, caption->gameObject()}) o->SetActive(false);
    focus->mask = spot;
    focus->FindObjectByName(target);
  }};
  state->onUpdate = {[=, autoUse = step.autoUse, offset = step.captionOffset] {
    if (*enteredAt < 0) return;
    const double since = plat::Time::time() - *enteredAt;
    if (since >= SkinLesson::kShowAfter && !spot->activeSelf()) {
      for (plat::GameObject* o : {hand, spot, caption->gameObject()}) o->SetActive(true);
      caption->text = text;
      if (plat::GameObject* t = plat::GameObject::Find(target)) PlaceCaption(caption, t, offset);
    }
    if (autoUse && since >= SkinLesson::kAutoUseAfter) {
      *enteredAt = -1;
      m->AutoUseSkin();
    }
  }};
}

plat::GameObject* Build(plat::Transform* parent) {
  plat::GameObject* root = F::Stretch("TutorialSkin", parent);
  // Takes every tap that misses the lesson's own spot.
  F::Image("Dim", root->transform(), "dim", F::kCenter, {0, 0}, {1080, 1920}, {0, 0, 0, 0.55f});
  auto* m = root->AddComponent<TutorialManager>();
  auto* focus = root->AddComponent<FocusTutorialHandler>();
  plat::Text* caption = F::Text("Caption", root->transform(), "", F::kCenter, {0, 0}, {960, 150}, 60);
  caption->bold = true;
  caption->gameObject()->SetActive(false);
  plat::GameObject* hand = F::Rect("hand", root->transform(), F::kCenter, {0, 0}, {10, 10}, false);
  plat::Image* picture = F::Image("Picture", hand->transform(), "hand", F::kCenter, kHandTipOffset, {160, 160});
  picture->transform()->localRotationZ = 180;
  picture->raycastTarget = false;
  m->handObject = hand;
  m->descriptionText = caption->gameObject();
  m->canTweenHand = false;
  focus->hand = hand;
  plat::GameObject* steps = F::Stretch("Steps", root->transform());
  m->tutorialStateMachine = steps->AddComponent<plat::StateMachine>();
  for (const LessonStep& step : kSteps) AddStep(step, steps->transform(), m, focus, caption);
  // The hand and the caption draw above the tap spots.
  hand->transform()->SetAsLastSibling();
  caption->transform()->SetAsLastSibling();
  return root;
}

}  // namespace

plat::Template SkinLesson::Overlay() { return [](plat::Transform* parent) { return Build(parent); }; }

}  // namespace game
