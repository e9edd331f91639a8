#include "game/play/TutorialOverlays.h"

#include <string>
#include <vector>

#include "game/play/BlockObject.h"
#include "game/play/FocusTutorialHandler.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "game/play/CharacterStates.h"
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

// From the fingertip to the centre of the 150x150 hand picture.
constexpr plat::Vector2 kHandTipOffset{5, -65};

struct Overlay {
  TutorialManager* manager;
  plat::Transform* steps;
};

Overlay MakeOverlay(const std::string& name, plat::Transform* parent) {
  plat::GameObject* root = Make(name, parent);
  auto* manager = root->AddComponent<TutorialManager>();
  auto* focus = root->AddComponent<FocusTutorialHandler>();
  // The picture sits so that the fingertip is the object's position: the hand points exactly
  // where it is put.
  plat::GameObject* hand = Make("hand", root->transform());
  plat::GameObject* picture = Make("Picture", hand->transform());
  picture->transform()->localPosition = {kHandTipOffset.x, kHandTipOffset.y, 0};
  PlayArt::Sprite(picture, "hand", {150, 150});
  manager->handObject = hand;
  focus->hand = hand;
  manager->textHoldAndDrag = Text("TextHoldAndDrag", root->transform(), "txt_tutorial_hold_drag", "Hold and drag the hero", false);
  manager->textHoldAndDrag->transform()->localPosition = {0, kCaptionY, 0};
  plat::GameObject* steps = Make("Steps", root->transform());
  manager->tutorialStateMachine = steps->AddComponent<plat::StateMachine>();
  return {manager, steps->transform()};
}

// The middle of the hero's body, where a finger would take hold of it.
plat::Vector3 HeroPoint() { return Player::Instance->transform()->TransformPoint({0, 60, 0}); }

// A lesson is over once the hero has won: a hand still pointing at a floor would loop on into
// the end-of-level zoom.
void EndOnWin(const Overlay& o, TutorialStep* step) {
  plat::StateMachine* machine = o.manager->tutorialStateMachine;
  step->onUpdate.push_back([machine] {
    if (Player::Instance && Player::Instance->state == PlayerState::WIN && machine) machine->ChangeState("StepEnd");
  });
}

TutorialStep* Step(const Overlay& o, const std::string& name) {
  TutorialStep* step = Make(name, o.steps, false)->AddComponent<TutorialStep>();
  EndOnWin(o, step);
  return step;
}

// The hand glides from the hero to the floor to take, again and again.
// FindBlock looks the hand up by name, which finds it only while it is shown.
void PointFromHero(TutorialManager* m, const std::string& floor) {
  if (m->handObject) {
    m->handObject->SetActive(true);
    if (Player::Instance) m->handObject->transform()->SetPosition(HeroPoint());
  }
  m->FindBlock(floor);
}

void ShowDragHint(TutorialManager* m) {
  if (m->textHoldAndDrag) m->textHoldAndDrag->SetActive(true);
  if (m->handObject) m->handObject->SetActive(true);
}

void Show(plat::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// The last step: nothing of the lesson stays on screen during the second before it goes.
TutorialStep* EndStep(const Overlay& o, std::vector<plat::GameObject*> captions) {
  TutorialManager* m = o.manager;
  TutorialStep* end = Make("StepEnd", o.steps, false)->AddComponent<TutorialStep>();
  captions.push_back(m->textHoldAndDrag);
  end->onEnterState = {[m, captions] {
                         for (plat::GameObject* g : captions) Show(g, false);
                         Show(m->handObject, false);
                       },
                       [m] { m->OnEndTutorial(); }};
  return end;
}

// Level 1: drag the hero off its tower onto an enemy floor (taps are switched off).
plat::GameObject* BuildLevel1(plat::Transform* parent) {
  Overlay o = MakeOverlay("TutorialLevel1", parent);
  TutorialManager* m = o.manager;
  TutorialStep* drag = Step(o, "StepDrag");
  drag->onEnterState = {[m] { PointFromHero(m, "BlockEnemy"); }, [m] { m->OnTutorialDrag(); }, [m] { ShowDragHint(m); }};
  drag->onPlayerHold = {[m] { m->OnPlayerHold(); }};
  drag->onPlayerDrag = {[m] { m->OnPlayerDrag(); }};
  EndStep(o, {});
  return m->gameObject();
}

// Level 2: tap the first enemy floor, then the second.
plat::GameObject* BuildLevel2(plat::Transform* parent) {
  Overlay o = MakeOverlay("TutorialLevel2", parent);
  TutorialManager* m = o.manager;
  plat::GameObject* caption = Text("TextTapFloor", m->transform(), "txt_tutorial_tap", "Tap a floor to fly there", false);
  caption->transform()->localPosition = {0, kCaptionY, 0};
  auto showTapHint = [m, caption] {
    Show(caption, true);
    Show(m->handObject, true);
  };
  TutorialStep* tap1 = Step(o, "StepTap1");
  tap1->onEnterState = {[m] { PointFromHero(m, "BlockEnemy"); }, showTapHint};
  tap1->onPlayerHold = {[m] { m->OnPlayerClickStep1(); }};
  // While the hero flies and fights, nothing points anywhere.
  tap1->onExitState = {[m] { Show(m->handObject, false); }};
  auto* wait = Make("StepWait", o.steps, false)->AddComponent<TimeDelayTutorialState>();
  wait->delay = TutorialOverlays::kWaitAfterFirstTap;
  TutorialStep* tap2 = Step(o, "StepTap2");
  tap2->onEnterState = {[m] { PointFromHero(m, "BlockEnemy (1)"); }, showTapHint};
  tap2->onPlayerHold = {[m] { m->OnPlayerClickStep2(); }};
  // The first tap may already have taken the hero there (and on to the target).
  plat::StateMachine* machine = m->tutorialStateMachine;
  tap2->onUpdate.push_back([machine] {
    Player* hero = Player::Instance;
    if (hero && hero->currentFloor && hero->currentFloor->gameObject()->name == "BlockEnemy (1)") machine->ChangeState("StepEnd");
  });
  EndStep(o, {caption});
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
  Show(m->handObject, false);
  Step(o, "StepCalculate")->onEnterState = {[m] { m->OnEnterCalculateState(); }};
  TutorialStep* drag = Step(o, "StepDrag");
  drag->onEnterState = {[m] { PointFromHero(m, "BlockEnemy"); }, [m] { ShowDragHint(m); }};
  drag->onPlayerDrag = {[m] { m->OnPlayerDragStep2(); }};
  EndStep(o, {m->descriptionText});
  return m->gameObject();
}

}  // namespace

plat::Template TutorialOverlays::Level1() { return [](plat::Transform* p) { return BuildLevel1(p); }; }
plat::Template TutorialOverlays::Level2() { return [](plat::Transform* p) { return BuildLevel2(p); }; }
plat::Template TutorialOverlays::Level3() { return [](plat::Transform* p) { return BuildLevel3(p); }; }

}  // namespace game
