/*
 * Drives the hero through a cycle: a drag or flight ends in ChangeToNextFloor, CheckFloor then
 * either lets the hero move on or starts it running, and a collision picks the encounter and its
 * animation. The outcome is not settled on contact but in OnBodyEvent, when that animation fires
 * its event; CalculateResource then updates the power and schedules the next floor check, or ends
 * the level. The shared state is `state`, `currentObject`, `canDragChangeBlock` and the pending
 * counter behind busy(). Once `state` is WIN or DIE, steps still waiting can no longer start a run
 * or permit a move.
 */
#include "game/play/Player.h"

#include <optional>

#include "game/data/DataController.h"
#include "game/data/StringEnum.h"
#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/CamFollow.h"
#include "game/play/IGamePlayScreen.h"
#include "game/play/LevelController.h"
#include "game/play/LevelFrame.h"
#include "game/play/MessageManager.h"
#include "game/play/PointFormat.h"
#include "game/play/TargetObject.h"
#include "platform/render/Text.h"
#include "game/play/TowerPlayer.h"
#include "game/play/TutorialManager.h"
#include "game/rules/EncounterOutcome.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/system/Log.h"

namespace game {

namespace {
// Accepts an animation under its plain or its powered name, so event handling works the same
// before and after the hero powers up.
bool Matches(const std::string& current, const std::string& name) { return current == name || current == "pow_" + name; }
}  // namespace

std::string Player::AnimName(const std::string& anim, bool powered) {
  if (!powered) return anim;
  std::string name = "pow_" + anim;
  // Names that already carry the prefix keep just one: "pow_atk" becomes "pow_pow_atk", and
  // dropping four characters gives "pow_atk" again.
  if (name.rfind("pow_pow_", 0) == 0) name.erase(0, 4);
  return name;
}

void Player::SetPoint(int value) {
  point = value;
  UpdatePoint();
}

void Player::Awake() { ClaimInstance(false); }

void Player::Start() {
  if (currentFloor && currentFloor->playerTranform) transform()->SetPosition(currentFloor->playerTranform->position());
  UpdatePoint();
  if (saPlayer) saPlayer->AddEventListener([this](const plat::TrackEntry& e, const std::string& name) { OnBodyEvent(e, name); });
  canDragChangeBlock = true;
  if (showTrail) showTrail->SetActive(false);
  ChangeSkin();
  if (MessageManager::Instance) MessageManager::Instance->AddSubcriber(TeeMessageType::OnChangeSkin, this);
}

void Player::OnDestroy() {
  if (Instance == this) Instance = nullptr;  // the next level's hero arrives in the same frame
  if (MessageManager::Instance) MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnChangeSkin, this);
}

void Player::Update() {
  if (state != PlayerState::RUN) return;
  // The speed is the level's own: a level framed smaller is crossed in the same time.
  const LevelFrame* frame = gameObject()->GetComponentInParent<LevelFrame>();
  // With speed 5 and a frame scale of 0.5 the hero covers 2.5 units a second; without a frame
  // above it the factor is 1.
  const float k = frame ? frame->scale() : 1.0f;
  transform()->SetPosition(transform()->position() + plat::Vector3(speed * k * plat::Time::deltaTime(), 0, 0));
}

// ---- drag ----

void Player::OnMouseDown() {
  if (!canDragChangeBlock) return;
  if (showTrail) showTrail->SetActive(true);
  PlayAnim("fly_start", false, 0);
}

void Player::OnMouseDrag() {
  if (!canDragChangeBlock) return;
  onDag = true;
  if (showTrail) showTrail->SetActive(true);
  if (plat::Camera* cam = plat::Camera::main()) {
    plat::Vector3 world = cam->ScreenToWorldPoint(plat::Input::mousePosition());
    world.z = 0;
    transform()->SetPosition(world);
  }
}

void Player::OnMouseUp() {
  if (!canDragChangeBlock) return;
  // onDag is still true during this call, and contact handling returns early while it is, so a
  // contact reported meanwhile starts no encounter.
  ChangeToNextFloor();
  if (showTrail) showTrail->SetActive(false);
  onDag = false;
  PlayAnim("fly_end", false, 0.1f);
}

// ---- moving between floors ----

bool Player::busy() const {
  // Waiting coroutines count first. After that, a fight or meal keeps the hero busy until its
  // object is dead, which covers the gap between contact and the animation event.
  if (*pending_ > 0) return true;
  BaseObject* o = currentObject.get();
  return (state == PlayerState::ATTACK || state == PlayerState::EAT) && o != nullptr && !o->dead();
}

// Flies the hero to a floor without a drag, in about 0.92 seconds: 0.333 to take off, 0.25 to move
// and 0.3333 to land. Dragging is locked and contacts are ignored throughout, and the step counts
// as pending until the coroutine ends.
plat::Routine Player::FlyToNextBlock(plat::Ref<BlockObject> block) {
  PendingStep step(pending_);
  canDragChangeBlock = false;
  onDag = true;
  PlayAnim("fly_start", false, 0);
  co_await plat::Wait(0.333f);
  bool mirrored = false;
  if (block && block->playerTranform) {
    plat::Vector3 goal = block->playerTranform->position();
    // A goal to the left flips the hero for the flight; negating the scale again after the move
    // restores the facing.
    if (goal.x < transform()->position().x) {
      mirrored = true;
      transform()->localScale.x = -transform()->localScale.x;
    }
    plat::Tween::Move(transform(), goal, 0.25).SetEase(plat::Ease::Linear).SetLink(gameObject());
  }
  co_await plat::Wait(0.25f);
  if (mirrored) transform()->localScale.x = -transform()->localScale.x;
  PlayAnim("fly_end", false, 0);
  co_await plat::Wait(0.3333f);
  // The spot is read again, so the hero lands on it even if the floor moved during the flight.
  if (block && block->playerTranform) transform()->SetPosition(block->playerTranform->position());
  nextFloor = block;
  // This must be true before ChangeToNextFloor, which returns at its guard otherwise and would
  // leave the hero on its old floor.
  canDragChangeBlock = true;
  onDag = false;
  ChangeToNextFloor();
}

// Shared end of a drag and a flight. It takes the move permission away at once, so a second call
// does nothing until CanChangeBlock or a new flight grants it again.
void Player::ChangeToNextFloor() {
  if (plat::GameObject* tip = plat::GameObject::Find("ToolTipTG3")) tip->SetActive(false);
  if (!canDragChangeBlock) return;
  canDragChangeBlock = false;
  state = PlayerState::IDLE;
  PlayAnim("idle", true, 0);
  // With no new floor chosen, or the same one, the hero goes back to its spot on the current
  // floor.
  if (nextFloor && nextFloor != currentFloor) {
    nextFloor->OnPlayerInCome();
    preFloor = currentFloor;
    currentFloor = nextFloor;
    if (BlockObject* left = preFloor.get(); left && left->isBlockEnemy) {
      // An enemy floor left empty adds a floor to the hero's tower. One that still holds objects
      // gets back the collider that CanChangeBlock switched off.
      if (left->ObjectCount() == 0) {
        if (towerPlayer) towerPlayer->AddFloor();
        left->OnPlayerLeave();
      } else if (left->coll) {
        left->coll->SetEnabled(true);
      }
    }
    nextFloor = nullptr;
  } else if (currentFloor && currentFloor->playerTranform) {
    transform()->SetPosition(currentFloor->playerTranform->position());
  }
  // The collision handler relies on this parenting: it ignores objects whose floor is not an
  // ancestor of the hero.
  if (currentFloor) transform()->SetParent(currentFloor->transform(), true);
  StartCoroutine(CheckFloor(0));
}

// Decides what follows on the current floor after `delay` seconds. No floor or an empty one gives
// the move permission 0.5 seconds later; otherwise the hero runs after 0.15, so CheckFloor(0.2f)
// means about 0.35 seconds until the run.
plat::Routine Player::CheckFloor(float delay) {
  PendingStep step(pending_);
  if (delay > 0) co_await plat::Wait(delay);
  plat::Log::Info("Check block");
  if (!currentFloor || currentFloor->ObjectCount() == 0) {
    plat::Log::Info("Block đã hết object chuyển qua đứng yên");
    co_await plat::Wait(0.5f);
    if (state != PlayerState::WIN) CanChangeBlock();
  } else {
    plat::Log::Info("Tiếp tục đi đến object tiếp theo");
    co_await plat::Wait(0.15f);
    RunToObject();
  }
}

void Player::RunToObject() {
  if (Finished()) return;  // the level is decided: the hero stays where it is
  PlayAnim("run", true, 0);
  state = PlayerState::RUN;
}

void Player::CanChangeBlock() {
  if (Finished()) return;  // no more moves once the level is won or lost
  canDragChangeBlock = true;
  // The collider of the floor the hero stands on goes off while it may move; ChangeToNextFloor
  // turns it on again if an enemy floor is left with objects.
  if (currentFloor && currentFloor->coll) currentFloor->coll->SetEnabled(false);
}

plat::Routine Player::CanChangeBlockAfter(float delay) {
  PendingStep step(pending_);
  co_await plat::Wait(delay);
  CanChangeBlock();
}

// ---- encounters ----

void Player::OnCollisionEnter2D(const plat::Collision2D& collision) {
  // While dragged or flying, the hero passes over objects without meeting them.
  if (onDag || collision.gameObject == nullptr) return;
  const std::string& tag = collision.collider ? collision.collider->tag() : collision.gameObject->tag;
  plat::Log::Info("Va chạm với " + tag);
  BaseObject* o = collision.gameObject->GetComponent<BaseObject>();
  if (o == nullptr) return;
  // Run off the end of its floor (past keys it walks through), the hero reaches the next
  // tower's floor: what stands there belongs to no encounter of this floor.
  if (BlockObject* floor = o->GetBlock(); floor && !transform()->IsChildOf(floor->transform())) return;
  // What the touch does comes from the rules by the object's kind; the hero animates it.
  const std::optional<KeyValueObject> kind = ObjectKind::FromKey(o->type);
  // Every template has a kind of the table; an object without one matches no rule tested below.
  const EncounterRule rule = kind ? EncounterOutcome::RuleOf(*kind) : EncounterRule::Add;
  plat::Log::Debug("encounter " + o->type + " " + PointFormat::Plain(o->point) + " with power " + std::to_string(point));
  if (tag == StringEnum::TAG_OBJECT_COMPARE) {
    // Stored before any animation starts, because OnBodyEvent and CalculateResource later read the
    // opponent from here.
    currentObject = o;
    state = PlayerState::ATTACK;
    // The comparison only sets who strikes first; on a tie, 10 against 10, the object does. The
    // result comes later from CalculateResource.
    if (o->point >= static_cast<float>(point)) {
      o->OnAttack();
      OnAttack();
    } else if (isTutorial) {
      PlayAnim("idle", true, 0);
      StartCoroutine(TutorialStrike(o));
    } else {
      OnAttack();
      o->OnAttack();
    }
  } else if (tag == StringEnum::TAG_OBJECT_NOT_COMPARE) {
    currentObject = o;
    if (kind == KeyValueObject::ob_0) {
      state = PlayerState::EAT;
      OnEat();
    } else if (kind == KeyValueObject::ob_1) {
      state = PlayerState::ATTACK;
      OnAttack();
    } else if (kind == KeyValueObject::ob_2) {
      state = PlayerState::ATTACK;
      OnPow();
    } else if (kind == KeyValueObject::ob_3) {
      state = PlayerState::ATTACK;
      o->OnAttack();
      // The trap's outcome waits for the end event of the "lose" animation started here.
      OnTrap();
    } else {
      state = PlayerState::ATTACK;
    }
  } else if (tag == StringEnum::TAG_OBJECT_WIN) {
    currentObject = o;
    TargetObject* target = o->GetComponent<TargetObject>();
    if (kind == KeyValueObject::tg_0) {
      // SAVE keeps the strike's "active" event from settling a fight. Its "end" event plays idle,
      // then "find_baby" half a second later, and the end of that wins the level.
      state = PlayerState::SAVE;
      LevelController::PlaySound("sfx_vurlet_chirping", SoundChannel::obj);
      PlayAnim("pow_atk", false, 0);
      if (target) target->StartCoroutine(target->SaveBaby());
    } else if (rule == EncounterRule::Target) {
      state = PlayerState::IDLE;
      PlayAnim("find_food", false, 0);
    } else if (rule == EncounterRule::CagedTarget) {
      state = PlayerState::IDLE;
      // With the key, the end of "find_food" wins the level. Without it the tooltip is shown and
      // the hero may leave again, for instance to fetch the key.
      if (hasKey) {
        PlayAnim("find_food", false, 0);
        if (LevelController::Instance && LevelController::Instance->gamePlayUI)
          LevelController::Instance->gamePlayUI->MoveKeyToTarget();
      } else {
        PlayAnim("idle", true, 0);
        if (target && target->toolTip) target->toolTip->SetActive(true);
        CanChangeBlock();
      }
    }
  } else if (tag == StringEnum::TAG_OBJECT_INTERACT) {
    currentObject = o;
    if (rule == EncounterRule::Teleport) {
      state = PlayerState::IDLE;
      PlayAnim("idle", true, 0);
      o->OnInteract();
    } else if (rule == EncounterRule::CageKey || rule == EncounterRule::FloorKey) {
      state = PlayerState::IDLE;
      PlayAnim("find_food", false, 0);
      o->OnInteract();
      if (rule == EncounterRule::CageKey) hasKey = true;
      // After the floor's last object only the move permission is due, in 1 second; otherwise the
      // floor is checked again after 3.
      if (o->finalOfBlock)
        StartCoroutine(CanChangeBlockAfter(1.0f));
      else
        StartCoroutine(CheckFloor(3.0f));
    }
  }
}

plat::Routine Player::TutorialStrike(plat::Ref<BaseObject> o) {
  PendingStep step(pending_);
  co_await plat::Wait(kTutorialPause);
  OnAttack();
  // The object is held by Ref and tested again, since it may be gone after the 4 second pause.
  if (o) o->OnAttack();
}

void Player::OnAttack() {
  LevelController::PlaySound("sfx_vurl_atk_kungfu", SoundChannel::player);
  PlayAnim("pow_atk", false, 0);
}

void Player::OnEat() {
  plat::Log::Info("test : Chay anim ăn");
  PlayAnim("find_food", false, 0);
}

void Player::OnTrap() { PlayAnim("lose", false, 0); }

void Player::OnPow() {
  PlayAnim("find_food", false, 0);
  StartCoroutine(PowerUp());
}

plat::Routine Player::PowerUp() {
  co_await plat::Wait(1.0f);
  // The flag changes a second after the meal begins, so "find_food" was already requested under
  // the name that applied before; later requests get the "pow_" names.
  isPower = true;
  if (powFx) powFx->SetActive(true);
}

// Turns animation events into game results: "active" settles a strike, "end" settles meals and
// traps, wins the level or chains the next animation. Events of other animations are ignored.
void Player::OnBodyEvent(const plat::TrackEntry& entry, const std::string& eventName) {
  const std::string& current = entry.animationName;
  BaseObject* o = currentObject.get();
  auto tagged = [&](const std::string& tag) {
    if (o == nullptr) return false;
    auto* c = o->gameObject()->GetComponent<plat::Collider2D>();
    return c ? c->CompareTag(tag) : o->gameObject()->CompareTag(tag);
  };
  if (current == "pow_atk" && eventName == "active" && state != PlayerState::SAVE) {
    CalculateResource();
    if (state != PlayerState::DIE) PlayAnim("idle", true, 0.15f);
  } else if (Matches(current, "lose") && eventName == "active") {
    LevelController::PlaySound("sfx_vurl_walk", SoundChannel::player);
  } else if (eventName != "end") {
    return;
  } else if (Matches(current, "find_food") && tagged(StringEnum::TAG_OBJECT_NOT_COMPARE)) {
    // Set before CalculateResource, which may change the state to DIE; setting it afterwards would
    // undo the death and let idle replace "die".
    state = PlayerState::IDLE;
    CalculateResource();
    if (state != PlayerState::DIE) PlayAnim("idle", true, 0);
  } else if (Matches(current, "find_food") && tagged(StringEnum::TAG_OBJECT_WIN)) {
    if (LevelController::Instance) LevelController::Instance->OnWinLevel();
    for (TargetObject* t : plat::GameObject::FindObjectsOfType<TargetObject>()) {
      if (t->type_target == TargetObject::TYPE_TARGET::tg_3) {
        if (t->saPlayer) t->saPlayer->SetAnimation(0, "open", false);
        break;
      }
    }
  } else if (Matches(current, "lose") && tagged(StringEnum::TAG_OBJECT_NOT_COMPARE)) {
    CalculateResource();
    if (state != PlayerState::DIE) PlayAnim("idle", false, 0.25f);
  } else if (Matches(current, "find_baby")) {
    if (LevelController::Instance) LevelController::Instance->OnWinLevel();
  } else if (Matches(current, "fly_start")) {
    PlayAnim("fly_idle", true, 0.15f);
  } else if (current == "pow_atk" && state == PlayerState::SAVE) {
    PlayAnim("idle", true, 0);
    PlayAnim("find_baby", false, 0.5f);
  }
}

// Settles the current encounter. An object already dead is skipped, so a repeated event does not
// count it twice, and an unknown kind is logged and changes nothing.
void Player::CalculateResource() {
  BaseObject* o = currentObject.get();
  if (o == nullptr || o->dead()) return;
  const std::optional<KeyValueObject> kind = ObjectKind::FromKey(o->type);
  if (!kind) {
    plat::Log::Error("Player: no rule for object kind \"" + o->type + "\"");
    return;
  }
  // The old power is kept because `point` is overwritten before the comparison: 10 to 15 plays the
  // increase, while an equal or lower result plays the decrease.
  const int h = point;
  const EncounterOutcome r = EncounterOutcome::Calculate(*kind, h, o->point);
  if (r.heroWins) {
    point = r.power;
    StartCoroutine(UpdatePointWithAnimation(h < r.power));
    if (o->finalOfBlock)
      StartCoroutine(CanChangeBlockAfter(1.0f));
    else
      StartCoroutine(CheckFloor(0.2f));
    o->OnDie();
  } else {
    point = 0;
    StartCoroutine(UpdatePointWithAnimation(h < 0));
    OnPlayerDie();
  }
}

// ---- label ----

void Player::UpdatePoint() {
  if (pointText) pointText->text = PointFormat::Grouped(point);
}

// Half a second later, counts the label from the number it shows to the current power: "1.234"
// with power 1250 runs from 1234 to 1250. A text that does not parse starts at 0.
plat::Routine Player::UpdatePointWithAnimation(bool plus) {
  co_await plat::Wait(0.5f);
  if (plus) {
    if (pointAnim) pointAnim->Play("IncreaseAnim");
    if (numberUpFx) {
      // Switching off and on makes the effect start afresh even if it is still active from the
      // last gain.
      numberUpFx->SetActive(false);
      numberUpFx->SetActive(true);
    }
  } else if (pointAnim) {
    pointAnim->Play("DecreaseAnim");
  }
  // Stops a count still running, so two tweens do not write to the label at once.
  if (PointTweentext) PointTweentext.Kill();
  long long shown = 0;
  if (pointText) shown = PointFormat::Parse(pointText->text).value_or(0);
  PointTweentext = plat::Tween::ValueInt(static_cast<int>(shown), point, 0.5, [this](int v) {
                     if (pointText) pointText->text = PointFormat::Grouped(v);
                     PointTweentext = plat::Tween();
                   }).SetLink(gameObject());
}

// ---- animations ----

void Player::PlayAnim(std::string anim, bool isLoop, float delay) {
  // The name is fixed at the time of the request, so powering up during the delay does not change
  // it.
  std::string name = AnimName(anim, isPower);
  if (delay <= 0) {
    SetAnimNow(name, isLoop);
    return;
  }
  StartCoroutine(PlayAnimAfter(std::move(name), isLoop, delay));
}

plat::Routine Player::PlayAnimAfter(std::string anim, bool isLoop, float delay) {
  co_await plat::Wait(delay);
  SetAnimNow(anim, isLoop);
}

void Player::SetAnimNow(const std::string& anim, bool isLoop) {
  // Requesting the animation that is already current is ignored, so a looping idle or run is not
  // restarted.
  if (saPlayer && saPlayer->AnimationName() != anim) saPlayer->SetAnimation(0, anim, isLoop);
}

// ---- end of the level ----

void Player::OnWin() {
  canDragChangeBlock = false;
  // From here Finished() holds, so floor checks and permissions still waiting have no effect.
  state = PlayerState::WIN;
  PlayAnim("win", true, 0.25f);
  StartCoroutine(WinSequence());
}

plat::Routine Player::WinSequence() {
  co_await plat::Wait(1.25f);
  if (pointText) pointText->gameObject()->SetActive(false);
  ActiveCamEff();
}

void Player::OnPlayerDie() {
  if (state == PlayerState::DIE) return;
  if (impactFx) impactFx->SetActive(true);
  // Without a DataController the level counts as 0 and is treated as one of the first levels, up
  // to 3, whose tutorial is removed on death.
  int level = DataController::Instance ? DataController::Instance->currentLevel : 0;
  if (level <= 3) {
    if (auto* tutorial = plat::GameObject::FindObjectOfType<TutorialManager>()) plat::Destroy(tutorial->gameObject());
  }
  LevelController::PlaySound("sfx_vurl_die", SoundChannel::player);
  if (MessageManager::Instance) MessageManager::Instance->SendMessage(Message(TeeMessageType::OnPlayerDie));
  canDragChangeBlock = false;
  // Set before control returns to OnBodyEvent, which tests for DIE and would otherwise play idle
  // over the death animation.
  state = PlayerState::DIE;
  PlayAnim("die", false, 0);
  if (LevelController::Instance) LevelController::Instance->OnLoseLevel();
  StartCoroutine(CamAfter(1.5f));
}

plat::Routine Player::CamAfter(float delay) {
  co_await plat::Wait(delay);
  ActiveCamEff();
}

void Player::ActiveCamEff() {
  if (_camFollow) {
    _camFollow->objectToFollow = gameObject();
    // The camera is given the floor's position among its siblings, or 0 when there is no floor.
    _camFollow->FollowPlayer(currentFloor ? currentFloor->transform()->GetSiblingIndex() : 0);
  }
  if (LevelController::Instance && LevelController::Instance->gamePlayUI)
    LevelController::Instance->gamePlayUI->PlayAnimation("ChangeToEndGame");
}

void Player::ChangeSkin() {
  if (DataController::Instance == nullptr || saPlayer == nullptr) return;
  auto skin = DataController::Instance->GetSkinById(DataController::Instance->gameData.currentSkin);
  if (!skin) return;
  saPlayer->SetSkin(skin->nameSkin);
  // Follows SetSkin so that the slots take their attachments from the new skin instead of keeping
  // the old ones.
  saPlayer->SetSlotsToSetupPose();
}

void Player::Handle(const Message& message) {
  if (message.type == TeeMessageType::OnChangeSkin) ChangeSkin();
}

}  // namespace game
