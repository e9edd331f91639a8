#pragma once
// One floor of a tower: the hero's standing point, five object slots, the drop-target and
// tap reactions, the lock, and the appear/disappear animations.
#include <array>
#include <optional>
#include <vector>

#include "game/rules/LevelRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/PointerListener.h"
#include "platform/physics/ContactListener2D.h"

namespace plat {
class Animator;
class Collider2D;
}  // namespace plat

namespace game {

class BaseObject;
class Locked;
class TowerEnemy;

class BlockObject : public plat::Component, public plat::ContactListener2D, public plat::PointerListener {
 public:
  static constexpr float kStandOffset = -140.0f;  // the hero stands this far left of the first object
  static constexpr int kSlotCount = 5;
  static constexpr int kUiLayer = 5;

  std::vector<plat::Ref<BaseObject>> listObject;
  plat::Transform* playerTranform = nullptr;
  std::array<plat::Transform*, kSlotCount> listObjectTranform{};
  bool isBlockEnemy = false;
  TowerEnemy* tower = nullptr;
  plat::Animator* animator = nullptr;
  plat::GameObject* lockObject = nullptr;
  bool locked = false;
  Locked* lockScript = nullptr;
  plat::GameObject* glowObject = nullptr;
  bool canClick = true;
  int uiLayerMask = 1 << kUiLayer;
  plat::GameObject* disappearFx = nullptr;
  plat::GameObject* unlockFx = nullptr;
  plat::Collider2D* coll = nullptr;

  void Awake() override;

  void InitData(const Block& block);
  static std::optional<std::array<int, 4>> GetIndexInit(int count);
  static float GetSizeTextInit(int count);
  static bool IsInLayerMask(int layer, int layerMask);

  void OnPlayerInCome();
  void OnPlayerLeave();
  void OnAppear();
  void OnDisAppear();
  plat::Routine OnDisAppearDelay(float delay);
  void OnDisAppearDone();
  void Unlock();

  // Objects still on the floor (entries of destroyed objects are dropped first).
  int ObjectCount();

  void OnTriggerEnter2D(plat::Collider2D* other) override;
  void OnTriggerExit2D(plat::Collider2D* other) override;
  void OnMouseDown() override;

 private:
  plat::Routine HideGlowAfter(float delay);
  void ShowGlow(bool on);
};

}  // namespace game
