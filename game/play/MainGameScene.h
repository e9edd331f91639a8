#pragma once
// The gameplay scene "MainGame", built in code: the hero's first tower, a row of enemy towers
// each paired with a hidden hero tower, the hero, the camera rig and its rectangles, the
// coming-soon panel, the object templates and the tutorial overlays.
#include <string>

#include "platform/engine/Vector3.h"

namespace plat {
class GameObject;
class Scene;
class Transform;
}  // namespace plat

namespace game {

class BlockObject;
class TowerEnemy;

class MainGameScene {
 public:
  static constexpr const char* kName = "MainGame";

  // Enough for every shipped level; raise them for bigger levels.
  static constexpr int kTowerCount = 6;
  static constexpr int kFloorsPerTower = 8;
  static constexpr int kHeroTowerFloors = kFloorsPerTower + 2;

  // Layout in canvas units; the canvas is scaled so that 100 units are one world unit.
  static constexpr float kCanvasScale = 0.01f;
  static constexpr float kCameraHalfHeight = 9.6f;  // world units: the 1920-unit canvas fills the view
  static constexpr float kHeroTowerX = -300;
  static constexpr float kFirstEnemyTowerX = 260;
  static constexpr float kTowerSpacing = 600;  // one scroll step of the level controller
  static constexpr float kFloorBaseY = -800;
  static constexpr float kFloorHeight = 294;
  // Floor colliders leave a gap wider than the hero's detector, which so never touches two
  // floors at once (leaving one would clear the drop target the other just set).
  static constexpr float kFloorWidth = 440, kFloorColliderHeight = 250;
  static constexpr float kDetectorSize = 20;
  static constexpr float kSlotY = -60;
  // A tower's foot under its ground floor and its roof over the top one (the eaves overlap it).
  static constexpr float kBaseHeight = 140, kBaseDrop = 60, kBaseShown = 30;
  static constexpr float kRoofHeight = 280, kRoofOverlap = 20;

  static constexpr int kLayerFloor = 8;
  static constexpr int kLayerHeroBody = 10;
  static constexpr int kLayerHeroDetector = 11;

  static void Register();
  static void Build(plat::Scene& scene);

  // The floor name of floor index f ("BlockEnemy", "BlockEnemy (1)", ...).
  static std::string FloorName(const std::string& base, int floor);

 private:
  static BlockObject* BuildFloor(plat::Transform* tower, const std::string& name, int floor, bool enemy,
                                 TowerEnemy* owner);
  static plat::GameObject* BuildHero(plat::Transform* parent);
};

}  // namespace game
