#pragma once
// A level object on a floor (enemy, item, key, teleport, multiplier, target): its kind key,
// its power number and label, and what it does when attacked, touched or beaten.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace plat {
class SkeletonAnimation;
class SpriteRenderer;
class Text;
}  // namespace plat

namespace game {

class BlockObject;

class BaseObject : public plat::Component {
 public:
  static constexpr float kDestroyDelay = 1.5f;
  static constexpr float kUndisplayDelay = 0.3f;

  std::string type;
  float point = 0;
  plat::SkeletonAnimation* saPlayer = nullptr;
  plat::SpriteRenderer* square = nullptr;
  plat::Text* pointText = nullptr;
  bool needToCompare = false;
  bool isObjectMultiply = false;
  plat::GameObject* impactEffect = nullptr;
  std::string impactSound;
  bool UndisplayOnDestroy = false;
  bool finalOfBlock = false;
  BlockObject* blockObject = nullptr;  // not filled: GetBlock() finds the floor

  void Start() override;
  virtual void OnAttack() {}
  virtual void OnDie();
  virtual void UpdatePoint();
  virtual void OnInteract() {}

  float Point() const { return point; }
  void SetPoint(float value);

  // The floor three levels up (object -> slot -> slot container -> floor).
  BlockObject* GetBlock() const;
  // Digits of the hero's power: where the flying label lands on the hero's number.
  int GetDistance() const;
  plat::Routine PointMoveToPlayer(plat::Ref<plat::Transform> target);
  void PlayAnim(std::string anim, bool isLoop, float delay);

  // True once the object has died (it then is in no list and has no collider).
  bool dead() const { return dead_; }

 protected:
  // Plays on the body at once unless that animation is already current.
  void SetAnimNow(const std::string& anim, bool isLoop);
  // The part of OnDie every object shares: leaves its floor, the level and its tower.
  // False when the object had died already.
  bool MarkDead();

 private:
  plat::Routine PlayAnimAfter(std::string anim, bool isLoop, float delay);
  plat::Routine HideBodyAfter(float delay);
  bool dead_ = false;
};

}  // namespace game
