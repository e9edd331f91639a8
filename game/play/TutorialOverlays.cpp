#include "game/play/TutorialOverlays.h"

#include <string>

#include "game/play/FocusTutorialHandler.h"
#include "game/play/PlayArt.h"
#include "game/play/TimeDelayTutorialState.h"
#include "game/play/TutorialManager.h"
#include "game/play/TutorialStep.h"
#include "platform/anim/StateMachine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace game {

namespace {

// The captions move with the level, which stands on the banner band: this keeps them under
// the top controls, above the towers of the tutorial levels.
constexpr float kCaptionY = 200;

plat::GameObject* Make(const std::string& name, plat::Transform* parent, bool active = true) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  g->SetActive(active);
  return g;
}

plat::GameObject* Text(const std::string& name, plat::Transform* parent, const std::string& key, const std::string& english,
                       bool active, float fontSize = 64, plat::Vector2 box = {900, 140}) {
  plat::GameObject* g = Make(name, parent, active);
  PlayArt::Label(g, PlayArt::Localized(key, english), fontSize, box)->wrap = true;
  return g;
}

// A soft light disc behind a number the lesson points at.
plat::GameObject* Spot(const std::string& name, plat::Transform* parent) {
  plat::GameObject* g = Make(name, parent, false);
  PlayArt::Sprite(g, "glow", {220, 220})->color.a = 0.55f;
  return g;
}

struct Overlay {
  TutorialManager* manager;
  plat::Transform* steps;
};

Overlay MakeOverlay(const std::string& name, plat::Transform* parent) {
  plat::GameObject* root = Make(name, parent);
  auto* manager = root->AddComponent<TutorialManager>();
  auto* focus = root->AddComponent<FocusTutorialHandler>();
  plat::GameObject* hand = Make("hand", root->transform());
  PlayArt::Sprite(hand, "hand", {150, 150});
  manager->handObject = hand;
  focus->hand = hand;
  manager->textHoldAndDrag = Text("TextHoldAndDrag", root->transform(), "txt_tutorial_hold_drag", "Hold and drag the hero", false);
  manager->textHoldAndDrag->transform()->localPosition = {0, kCaptionY, 0};
  plat::GameObject* steps = Make("Steps", root->transform());
  manager->tutorialStateMachine = steps->AddComponent<plat::StateMachine>();
  return {manager, steps->transform()};
}

TutorialStep* Step(const Overlay& o, const std::string& name) {
  return Make(name, o.steps, false)->AddComponent<TutorialStep>();
}

void ShowDragHint(TutorialManager* m) {
  if (m->textHoldAndDrag) m->textHoldAndDrag->SetActive(true);
  if (m->handObject) m->handObject->SetActive(true);
}

// Level 1: drag the hero off its tower onto an enemy floor (taps are switched off).
plat::GameObject* BuildLevel1(plat::Transform* parent) {
  Overlay o = MakeOverlay("TutorialLevel1", parent);
  TutorialManager* m = o.manager;
  TutorialStep* drag = Step(o, "StepDrag");
  drag->onEnterState = {[m] { m->FindBlock("BlockEnemy"); }, [m] { m->OnTutorialDrag(); }, [m] { ShowDragHint(m); }};
  drag->onPlayerHold = {[m] { m->OnPlayerHold(); }};
  drag->onPlayerDrag = {[m] { m->OnPlayerDrag(); }};
  Step(o, "StepEnd")->onEnterState = {[m] { m->OnEndTutorial(); }};
  return m->gameObject();
}

// Level 2: tap the first enemy floor, then the second.
plat::GameObject* BuildLevel2(plat::Transform* parent) {
  Overlay o = MakeOverlay("TutorialLevel2", parent);
  TutorialManager* m = o.manager;
  TutorialStep* tap1 = Step(o, "StepTap1");
  tap1->onEnterState = {[m] { m->FindBlock("BlockEnemy"); }};
  tap1->onPlayerHold = {[m] { m->OnPlayerClickStep1(); }};
  auto* wait = Make("StepWait", o.steps, false)->AddComponent<TimeDelayTutorialState>();
  wait->delay = TutorialOverlays::kWaitAfterFirstTap;
  TutorialStep* tap2 = Step(o, "StepTap2");
  tap2->onEnterState = {[m] { m->FindBlock("BlockEnemy (1)"); }};
  tap2->onPlayerHold = {[m] { m->OnPlayerClickStep2(); }};
  Step(o, "StepEnd")->onEnterState = {[m] { m->OnEndTutorial(); }};
  return m->gameObject();
}

// Level 3: the comparison of the numbers, then a drag onto the first enemy floor.
plat::GameObject* BuildLevel3(plat::Transform* parent) {
  Overlay o = MakeOverlay("TutorialLevel3", parent);
  TutorialManager* m = o.manager;
  plat::Transform* root = m->transform();
  m->backgroundPointPlayer = Spot("BackgroundPointPlayer", root);
  m->backgroundPointEnemy = Spot("BackgroundPointEnemy", root);
  m->pointCalculate = Text("PointCalculate", root, ">", ">", false, 110, {160, 140});
  m->descriptionText = Text("DescriptionText", root, "txt_tutorial_compare", "Beat only the smaller numbers!", false);
  m->descriptionText->transform()->localPosition = {0, kCaptionY, 0};
  Step(o, "StepCalculate")->onEnterState = {[m] { m->OnEnterCalculateState(); }};
  TutorialStep* drag = Step(o, "StepDrag");
  drag->onEnterState = {[m] { m->FindBlock("BlockEnemy"); }, [m] { ShowDragHint(m); }};
  drag->onPlayerDrag = {[m] { m->OnPlayerDragStep2(); }};
  Step(o, "StepEnd")->onEnterState = {[m] { m->OnEndTutorial(); }};
  return m->gameObject();
}

}  // namespace

plat::Template TutorialOverlays::Level1() { return [](plat::Transform* p) { return BuildLevel1(p); }; }
plat::Template TutorialOverlays::Level2() { return [](plat::Transform* p) { return BuildLevel2(p); }; }
plat::Template TutorialOverlays::Level3() { return [](plat::Transform* p) { return BuildLevel3(p); }; }

}  // namespace game
