#pragma once
// The hero: moved between floors by drag or tap, runs to the objects of its floor, and
// decides every encounter on the strike's animation events.
#include <memory>
#include <string>

#include "game/play/IMessageHandle.h"
#include "game/play/CharacterStates.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingleInstance.h"
#include "platform/input/PointerListener.h"
#include "platform/physics/ContactListener2D.h"

namespace plat {
class Animator;
class SkeletonAnimation;
class Text;
struct TrackEntry;
}  // namespace plat

namespace game {

class BaseObject;
class BlockObject;
class CamFollow;
class TowerPlayer;

class Player : public plat::SingleInstance<Player>,
               public plat::ContactListener2D,
               public plat::PointerListener,
               public IMessageHandle {
 public:
  static inline Player* Instance = nullptr;

  static constexpr float kTutorialPause = 4.0f;

  plat::SkeletonAnimation* saPlayer = nullptr;
  plat::Ref<BlockObject> nextFloor, currentFloor, preFloor;
  int point = 0;
  plat::Text* pointText = nullptr;
  bool isPower = false;
  bool hasKey = false;
  PlayerState state = PlayerState::IDLE;
  float speed = 5;
  plat::Ref<BaseObject> currentObject;
  bool canDragChangeBlock = true;
  bool onDag = false;
  plat::GameObject* powFx = nullptr;
  plat::Ref<TowerPlayer> towerPlayer;
  plat::GameObject* showTrail = nullptr;  // the trail drawn while the hero is dragged
  CamFollow* _camFollow = nullptr;
  plat::Animator* pointAnim = nullptr;
  bool isTutorial = false;
  plat::Tween PointTweentext;
  plat::GameObject* numberUpFx = nullptr;
  plat::GameObject* impactFx = nullptr;

  int Point() const { return point; }
  void SetPoint(int value);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Drag on the hero.
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  // Encounters.
  void OnCollisionEnter2D(const plat::Collision2D& collision) override;

  void ChangeToNextFloor();
  plat::Routine FlyToNextBlock(plat::Ref<BlockObject> block);
  plat::Routine CheckFloor(float delay);
  void RunToObject();
  void CanChangeBlock();

  void OnAttack();
  void OnEat();
  void OnTrap();
  void OnPow();
  void OnWin();
  void OnPlayerDie();
  void CalculateResource();

  void UpdatePoint();
  plat::Routine UpdatePointWithAnimation(bool plus);
  void PlayAnim(std::string anim, bool isLoop, float delay);

  void ActiveCamEff();
  void ChangeSkin();
  void Handle(const Message& message) override;

  // Something the hero started is still under way: a floor check, a flight, a fight whose
  // outcome has not come yet, a delayed permission to move (drivers wait for it).
  bool busy() const;
  // The hero still walks its floor: running, meeting an object, or a step of that pending.
  bool walkingFloor() const { return !Finished() && (state == PlayerState::RUN || busy()); }

  // The name an animation request plays under: "pow_" variants while powered up.
  static std::string AnimName(const std::string& anim, bool powered);

 private:
  void OnBodyEvent(const plat::TrackEntry& entry, const std::string& eventName);
  void SetAnimNow(const std::string& anim, bool isLoop);
  bool Finished() const { return state == PlayerState::WIN || state == PlayerState::DIE; }
  plat::Routine PlayAnimAfter(std::string anim, bool isLoop, float delay);
  plat::Routine CanChangeBlockAfter(float delay);
  plat::Routine TutorialStrike(plat::Ref<BaseObject> o);
  plat::Routine PowerUp();
  plat::Routine WinSequence();
  plat::Routine CamAfter(float delay);

  // Counts the hero's pending steps; shared, so a step ended with the scene needs no hero.
  struct PendingStep {
    explicit PendingStep(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
    ~PendingStep() { --*count; }
    PendingStep(const PendingStep&) = delete;
    PendingStep& operator=(const PendingStep&) = delete;
    std::shared_ptr<int> count;
  };
  std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace game
