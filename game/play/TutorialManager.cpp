/*
 * Carries out the actions that tutorial steps and buttons call, many of which end by moving
 * tutorialStateMachine on through Advance. The drag and click handlers first look at the hero's
 * floors to decide whether the step is done. The number lesson runs as a coroutine and advances
 * when it ends. AutoUseSkin and OnEndTutorial close the tutorial by destroying its object after a
 * short delay.
 */
#include "game/play/TutorialManager.h"

#include "game/play/BaseEnemy.h"
#include "game/play/BlockObject.h"
#include "game/play/IGamePlayScreen.h"
#include "game/play/IMainMenuScreen.h"
#include "game/play/LevelController.h"
#include "game/play/Player.h"
#include "platform/render/Text.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/ui/Button.h"

namespace game {

namespace {
// Also false when there is no hero or it has no floor; the click steps negate the result, so they
// advance in that case.
bool CurrentFloorNamed(const char* name) {
  Player* hero = Player::Instance;
  return hero && hero->currentFloor && hero->currentFloor->gameObject()->name == name;
}
}  // namespace

// The lookup is done even if nothing is to be hidden. When disAppearUI is set, OnEndTutorial shows
// the same object again, so the flag must keep its value in between.
void TutorialManager::Start() {
  IGamePlayScreen* screen = LevelController::Instance ? LevelController::Instance->gamePlayUI : nullptr;
  gameUIStateMachine = screen ? screen->StateMachineObject() : nullptr;
  if (disAppearUI && gameUIStateMachine) gameUIStateMachine->SetActive(false);
}

void TutorialManager::Advance() {
  if (tutorialStateMachine) tutorialStateMachine->Next(true);
}

void TutorialManager::ShowHand(bool on) {
  if (handObject) handObject->SetActive(on);
}

// Finds the hand and the target by object name. handObject is replaced even when no tween starts,
// because ShowHand uses it too; if no "hand" is found, ShowHand does nothing.
void TutorialManager::FindBlock(std::string name) {
  handObject = plat::GameObject::Find("hand");
  plat::GameObject* target = plat::GameObject::Find(name);
  endTransform = target ? target->transform() : nullptr;
  if (!canTweenHand || handObject == nullptr || endTransform == nullptr) return;
  // The tween repeats without end, so an old one left running would pull the same hand towards its
  // former target.
  if (handTween_) handTween_.Kill();
  // The target's position is read once here: the hand does not follow a target that moves later.
  handTween_ = plat::Tween::Move(handObject->transform(), endTransform->position(), kHandTweenTime)
                   .SetEase(plat::Ease::Linear)
                   .SetLoops(-1, plat::LoopType::Restart)
                   .SetLink(handObject);
}

void TutorialManager::OnPlayerDrag() {
  // A set preFloor counts as the hero having changed floors; until then the hand stays up as a
  // hint.
  if (Player::Instance && Player::Instance->preFloor) {
    if (textHoldAndDrag) textHoldAndDrag->SetActive(false);
    ShowHand(false);
    Advance();
  } else {
    ShowHand(true);
  }
}

void TutorialManager::OnPlayerDragStep2() {
  if (CurrentFloorNamed("BlockEnemy")) {
    if (textHoldAndDrag) textHoldAndDrag->SetActive(false);
    ShowHand(false);
    Advance();
  } else {
    ShowHand(true);
  }
}

void TutorialManager::OnPlayerClickStep1() {
  if (!CurrentFloorNamed("BlockEnemy")) Advance();
}

void TutorialManager::OnPlayerClickStep2() {
  if (!CurrentFloorNamed("BlockEnemy (1)")) Advance();
}

// Turns off clicking on the two floors the click steps ask about; a name that is not found is
// skipped.
void TutorialManager::OnTutorialDrag() {
  for (const char* name : {"BlockEnemy", "BlockEnemy (1)"}) {
    if (plat::GameObject* floor = plat::GameObject::Find(name))
      if (auto* block = floor->GetComponent<BlockObject>()) block->canClick = false;
  }
}

void TutorialManager::OnEnterCalculateState() { StartCoroutine(CalculateLesson()); }

// Builds the picture up in stages, counted from the start: the hero's number is marked at 1.5 s,
// the enemy's at 2, the calculation appears at 2.5 and the description at 3.5. At 5 s all four are
// hidden and the tutorial advances. The hero's isTutorial flag is set for that whole time.
plat::Routine TutorialManager::CalculateLesson() {
  Player* hero = Player::Instance;
  if (hero) hero->isTutorial = true;
  co_await plat::Wait(1.5f);
  // Looked up again because the hero may have been destroyed or replaced during the wait, which
  // would leave the earlier pointer stale.
  plat::Ref<Player> heroRef(Player::Instance);
  plat::Vector3 heroNumber = heroRef && heroRef->pointText ? heroRef->pointText->transform()->position() : plat::Vector3();
  if (backgroundPointPlayer) {
    backgroundPointPlayer->transform()->SetPosition(heroNumber);
    backgroundPointPlayer->SetActive(true);
  }
  co_await plat::Wait(0.5f);
  // Starting from the hero's position gives the midpoint below a sensible value when there is no
  // enemy: the calculation then appears right at the hero's number.
  plat::Vector3 enemyNumber = heroNumber;
  BaseEnemy* enemy = plat::GameObject::FindObjectOfType<BaseEnemy>();
  if (enemy && enemy->pointText) {
    enemyNumber = enemy->pointText->transform()->position();
    if (backgroundPointEnemy) backgroundPointEnemy->transform()->SetPosition(enemyNumber);
  }
  if (backgroundPointEnemy) backgroundPointEnemy->SetActive(true);
  co_await plat::Wait(0.5f);
  if (pointCalculate) {
    pointCalculate->transform()->SetPosition((heroNumber + enemyNumber) * 0.5f);
    pointCalculate->SetActive(true);
  }
  co_await plat::Wait(1.0f);
  if (descriptionText) descriptionText->SetActive(true);
  co_await plat::Wait(1.5f);
  for (plat::GameObject* g : {backgroundPointPlayer, backgroundPointEnemy, pointCalculate, descriptionText})
    if (g) g->SetActive(false);
  if (Player::Instance) Player::Instance->isTutorial = false;
  Advance();
}

void TutorialManager::OnClickSkinBtn() {
  if (auto* menu = plat::GameObject::FindObjectOfType<IMainMenuScreen>()) menu->OnClickSkinBtn();
  Advance();
}

bool TutorialManager::ClickButton(const char* name) {
  plat::GameObject* g = plat::GameObject::Find(name);
  plat::Button* button = g ? g->GetComponent<plat::Button>() : nullptr;
  if (button == nullptr) {
    plat::Log::Error(std::string("Tutorial: no button ") + name);
    return false;
  }
  button->onClick.Invoke();
  return true;
}

void TutorialManager::OnClickFreeBtn() {
  ClickButton("BtnFree");
  // Advances even if the button was not found, so a missing button is logged but does not hold up
  // the tutorial.
  Advance();
}

void TutorialManager::AutoUseSkin() {
  ClickButton("BtnUse");
  // Recorded whether or not the button was found, and before the delayed destruction.
  plat::Prefs::SetInt("done_tutorial_skin", 1);
  plat::Destroy(gameObject(), kDestroyDelay);
}

void TutorialManager::OnEndTutorial() {
  if (disAppearUI && gameUIStateMachine) gameUIStateMachine->SetActive(true);
  plat::Destroy(gameObject(), kDestroyDelay);
}

}  // namespace game
