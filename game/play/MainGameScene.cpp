/*
 * Builds the whole gameplay scene as an object tree and wires the components' pointers to one
 * another. Control enters through the function handed over in Register and runs top to bottom
 * through Build, which uses the helpers for sky, floors, tower ends and the hero. The order
 * matters: floors go in before a tower's foot and roof, the first tower before the hero who stands
 * on it, and LevelFrame at the very end. Towers are made at full size with their spare floors
 * hidden, and their floors are recorded in each tower's listBlock for later use.
 */
#include "game/play/MainGameScene.h"

#include "game/data/DataController.h"
#include "game/data/StringEnum.h"
#include "game/play/BlockObject.h"
#include "game/play/CamFollow.h"
#include "game/play/Scenery.h"
#include "game/play/FloorStack.h"
#include "game/play/HeroDrawOrder.h"
#include "game/play/HeroLabelPlacement.h"
#include "game/play/LevelController.h"
#include "game/play/LevelFrame.h"
#include "game/play/LevelLayout.h"
#include "game/play/Locked.h"
#include "game/play/ObjectTemplates.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "game/play/RectOffsets.h"
#include "game/play/SkeletonSprite.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "game/play/TowerRoof.h"
#include "game/play/TutorialOverlays.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Camera.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace game {

namespace {

// `local` is measured in the parent's space, so under the canvas it is in canvas units and for an
// object without a parent in world units. The active state is already set when the caller starts
// adding components.
plat::GameObject* Make(const std::string& name, plat::Transform* parent, plat::Vector3 local = {}, bool active = true) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  g->transform()->localPosition = local;
  g->SetActive(active);
  return g;
}

// The tower's foot and its roof (kept on the highest shown floor). Both come after the floors:
// the level reads floor numbers from the floors' sibling order, and the roof is drawn over the top one.
void AddTowerBase(plat::Transform* tower) {
  using S = MainGameScene;
  // Half a floor and the drop are taken off the ground floor's centre: -800 - 147 - 60 = -1007. A
  // change of floor height moves the foot along with the floors.
  plat::GameObject* base = Make("Base", tower, {0, S::kFloorBaseY - S::kFloorHeight * 0.5f - S::kBaseDrop, 0});
  PlayArt::Sprite(base, "tower_base", {500, S::kBaseHeight});
}

// The roof starts one floor height above the ground floor's centre, at -800 + 294 = -506.
// TowerRoof is given the floor height and the overlap because the place depends on how many floors
// are shown.
void AddTowerRoof(plat::Transform* tower, const std::string& sprite) {
  plat::GameObject* roof = Make("Roof", tower, {0, MainGameScene::kFloorBaseY + MainGameScene::kFloorHeight, 0});
  PlayArt::Sprite(roof, sprite, {500, MainGameScene::kRoofHeight});
  auto* r = roof->AddComponent<TowerRoof>();
  r->floorHeight = MainGameScene::kFloorHeight;
  r->overlap = MainGameScene::kRoofOverlap;
}

// Sky and drifting clouds behind the level; a backdrop per five levels.
void AddSky(plat::Transform* canvasRoot) {
  // Without a DataController the scene is built as for level 1.
  const int level = DataController::Instance ? DataController::Instance->currentLevel : 1;
  // Levels count from 1, so one is taken off before dividing: levels 1 to 5 give 0, 6 to 10 give
  // 1, 11 to 15 give 2, and 16 starts again at 0. Treating 0 and below as the first level keeps
  // the remainder from going negative, which would ask for a key like "bg_-1".
  const int kind = ((level > 0 ? level - 1 : 0) / 5) % 3;
  PlayArt::Sprite(Make("Background", canvasRoot), "bg_" + std::to_string(kind), {1080, 1920});
  const struct { float x, y, w, h, speed; const char* key; } clouds[] = {
      {-320, 760, 300, 160, 0.25f, "cloud_0"}, {260, 560, 240, 140, -0.18f, "cloud_1"}, {520, 860, 330, 176, 0.12f, "cloud_0"}};
  for (const auto& c : clouds) {
    plat::GameObject* cloud = Make("Cloud", canvasRoot, {c.x, c.y, 0});
    PlayArt::Sprite(cloud, c.key, {c.w, c.h})->color.a = 0.9f;
    cloud->AddComponent<Cloud>()->speed = c.speed;
  }
}

}  // namespace

// Hands over a function instead of a built scene, so no object exists until Build is called
// through it.
void MainGameScene::Register() { plat::SceneManager::Register(kName, [](plat::Scene& s) { Build(s); }); }

std::string MainGameScene::FloorName(const std::string& base, int floor) {
  return floor == 0 ? base : base + " (" + std::to_string(floor) + ")";
}

// Serves hero and enemy towers alike: `enemy` picks the picture, the flag and the hero's standing
// place, and `owner` is null for hero floors. Callers must build from floor 0 upwards, because
// sibling order is read as the floor number.
BlockObject* MainGameScene::BuildFloor(plat::Transform* tower, const std::string& name, int floor, bool enemy,
                                       TowerEnemy* owner) {
  // The centre rises by one floor height per index, so floor 2 lies at -800 + 588 = -212.
  plat::GameObject* g = Make(name, tower, {0, kFloorBaseY + kFloorHeight * float(floor), 0});
  g->layer = kLayerFloor;
  PlayArt::Sprite(g, enemy ? "floor_stone" : "floor_wood", {kFloorWidth, kFloorHeight});
  auto* box = g->AddComponent<plat::BoxCollider2D>();
  // Covers 250 of the 294 units, which leaves 44 between neighbouring colliders against a detector
  // of 20.
  box->size = {kFloorWidth, kFloorColliderHeight};
  auto* lock = g->AddComponent<Locked>();
  // A new floor is open, so the marker is present but off; the block keeps a pointer to it for
  // switching it later.
  lock->SetEnabled(false);
  auto* block = g->AddComponent<BlockObject>();
  block->coll = box;
  block->lockScript = lock;
  block->isBlockEnemy = enemy;
  block->tower = owner;
  block->animator = g->AddComponent<plat::Animator>("block");
  // On an enemy floor the hero stands at the left edge, half of the 440 width from the middle,
  // clear of the slots that begin at -150. On his own floor he stands in the centre.
  block->playerTranform = Make("PlayerPoint", g->transform(), {enemy ? -220.0f : 0.0f, kSlotY, 0})->transform();
  plat::GameObject* slots = Make("Slots", g->transform());
  // Four places 100 apart, then a fifth in the middle between the second and third. If kSlotCount
  // grows without new numbers here, the code still compiles and the extra slots land at 0, on top
  // of the fifth.
  const float slotX[BlockObject::kSlotCount] = {-150, -50, 50, 150, 0};
  for (int i = 0; i < BlockObject::kSlotCount; ++i)
    block->listObjectTranform[i] = Make("Slot" + std::to_string(i), slots->transform(), {slotX[i], kSlotY, 0})->transform();
  block->lockObject = Make("Lock", g->transform(), {}, false);
  PlayArt::Sprite(block->lockObject, "chains", {kFloorWidth, kFloorHeight * 0.8f});
  // The padlock is a child of the chains, so showing or hiding lockObject covers both.
  PlayArt::Sprite(Make("Padlock", block->lockObject->transform(), {0, -10, 0}), "lock", {110, 121});
  block->glowObject = Make("Glow", g->transform(), {}, false);
  PlayArt::Sprite(block->glowObject, "floor_glow", {kFloorWidth + 20, kFloorHeight + 10});
  block->disappearFx = Make("DisappearFx", g->transform(), {}, false);
  block->unlockFx = Make("UnlockFx", g->transform(), {}, false);
  return block;
}

// The root carries the rigidbody and the Player script, while the two colliders sit on children
// with layers of their own. That split lets Build filter body and detector contacts separately.
plat::GameObject* MainGameScene::BuildHero(plat::Transform* parent) {
  plat::GameObject* g = Make("Player", parent);
  g->tag = StringEnum::TAG_PLAYER;
  // Kinematic, so gravity and contacts do not move the hero; his position is left to code.
  g->AddComponent<plat::Rigidbody2D>()->bodyType = plat::RigidbodyType2D::Kinematic;
  auto* hero = g->AddComponent<Player>();
  plat::GameObject* body = Make("Body", g->transform());
  body->tag = StringEnum::TAG_PLAYER;
  body->layer = kLayerHeroBody;
  body->AddComponent<plat::BoxCollider2D>()->size = {ObjectTemplates::kWidth, ObjectTemplates::kHeight};
  hero->saPlayer = body->AddComponent<plat::SkeletonAnimation>("hero");
  // The picture on its own child: the body's collider must not move with the pose.
  auto* art = Make("Art", body->transform())->AddComponent<SkeletonSprite>();
  art->followSkin = true;
  art->size = {150, 167};
  // Puts the picture's lower edge at -48 and its centre at 35.5. The same -48 is kFeetY in
  // ObjectTemplates.cpp, so change both together or the hero and the objects no longer stand on
  // one line.
  art->baseY = -48 + 167 * 0.5f;
  plat::GameObject* detector = Make("Detector", g->transform());
  detector->tag = StringEnum::TAG_CHECK_FLOOR;
  detector->layer = kLayerHeroDetector;
  auto* sensor = detector->AddComponent<plat::BoxCollider2D>();
  sensor->size = {kDetectorSize, kDetectorSize};
  // As a trigger the detector reports overlaps without being stopped by what it touches.
  sensor->isTrigger = true;
  plat::GameObject* label = Make("PointText", g->transform(), {0, ObjectTemplates::kLabelY, 0});
  hero->pointText = PlayArt::Label(label, "", PlayArt::kHeroLabelFont);
  hero->pointText->color = PlayArt::kHeroLabelColor;
  PlayArt::FitLabel(hero->pointText, {LevelLayout::kMaxLabelWidth, 100});
  hero->pointAnim = label->AddComponent<plat::Animator>("point_label");
  hero->showTrail = Make("Trail", g->transform(), {}, false);
  hero->powFx = Make("PowFx", g->transform(), {}, false);
  // Hangs on the label, not on the root, so it goes along when the label is moved.
  hero->numberUpFx = Make("NumberUpFx", label->transform(), {}, false);
  hero->impactFx = Make("ImpactFx", g->transform(), {}, false);
  g->AddComponent<HeroDrawOrder>();
  g->AddComponent<HeroLabelPlacement>();
  return g;
}

void MainGameScene::Build(plat::Scene&) {
  // With these two pairs off, the body can meet objects but not floors, and the detector can meet
  // floors but not objects. The contacts for fighting and for choosing a floor thus stay apart.
  plat::Physics2D::IgnoreLayerCollision(kLayerHeroBody, kLayerFloor);
  plat::Physics2D::IgnoreLayerCollision(kLayerHeroDetector, ObjectTemplates::kLayerObject);

  plat::GameObject* cameraObject = Make("Main Camera", nullptr);
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<plat::Camera>()->orthographicSize = kCameraHalfHeight;

  // The level is one world-space canvas: 100 canvas units are a world unit, so the view
  // shows the 1080x1920 reference; its texts (the power numbers) are drawn through it.
  plat::GameObject* canvasRoot = Make("Canvas", nullptr);
  canvasRoot->transform()->localScale = {kCanvasScale, kCanvasScale, kCanvasScale};
  canvasRoot->AddComponent<plat::RectTransform>()->sizeDelta = {1080, 1920};
  canvasRoot->AddComponent<plat::Canvas>()->SetRenderMode(plat::Canvas::RenderMode::WorldSpace);
  AddSky(canvasRoot->transform());
  // Between the screen's top controls and the banner band; sized to the level (LevelFrame).
  plat::GameObject* frameObject = Make("LevelFrame", canvasRoot->transform());
  // The nesting is frame, GameCanvas, GamePlay, LevelMain, LevelController, then towers and hero.
  // Moving an outer one carries the whole level, while the sky and the coming-soon panel hang on
  // the canvas itself and are not carried along.
  plat::GameObject* gameCanvas = Make("GameCanvas", frameObject->transform());
  plat::GameObject* gamePlay = Make("GamePlay", gameCanvas->transform());
  auto* rf = gamePlay->AddComponent<RectOffsets>();
  plat::GameObject* levelMainObject = Make("LevelMain", gamePlay->transform());
  auto* levelMain = levelMainObject->AddComponent<RectOffsets>();
  plat::GameObject* levelObject = Make("LevelController", levelMainObject->transform());
  // Added before every other gameplay component, so its start step (building the level) runs first.
  auto* level = levelObject->AddComponent<LevelController>();

  // Hero's first tower.
  plat::GameObject* heroTowerObject = Make("PlayerTower", levelObject->transform(), {kHeroTowerX, 0, 0});
  auto* heroTower = heroTowerObject->AddComponent<TowerPlayer>();
  for (int f = 0; f < kHeroTowerFloors; ++f) {
    BlockObject* b = BuildFloor(heroTowerObject->transform(), FloorName("BlockPlayer", f), f, false, nullptr);
    // Only the ground floor shows at first; the other nine exist but stay hidden.
    b->gameObject()->SetActive(f == 0);
    heroTower->listBlock.emplace_back(b);
  }
  heroTower->appearFx = Make("AppearFx", heroTowerObject->transform(), {}, false);
  AddTowerBase(heroTowerObject->transform());
  AddTowerRoof(heroTowerObject->transform(), "roof_blue");

  // Enemy towers (siblings in order) and their hidden hero towers.
  plat::GameObject* towers = Make("Towers", levelObject->transform());
  plat::GameObject* heroTowers = Make("PlayerTowers", levelObject->transform());
  for (int t = 0; t < kTowerCount; ++t) {
    // Towers stand at 260, 860, 1460 and so on up to 3260 for the sixth. The paired hero tower
    // uses the same x, so it occupies the enemy tower's place.
    const float x = kFirstEnemyTowerX + kTowerSpacing * float(t);
    plat::GameObject* towerObject = Make(t == 0 ? "TowerEnemy" : "TowerEnemy (" + std::to_string(t) + ")",
                                         towers->transform(), {x, 0, 0});
    auto* tower = towerObject->AddComponent<TowerEnemy>();
    auto* stack = towerObject->AddComponent<FloorStack>();
    stack->baseY = kFloorBaseY;
    stack->floorHeight = kFloorHeight;
    for (int f = 0; f < kFloorsPerTower; ++f) {
      BlockObject* b = BuildFloor(towerObject->transform(), FloorName("BlockEnemy", f), f, true, tower);
      // Both the floors and their tower start hidden, so a floor is seen only once the two are
      // switched on.
      b->gameObject()->SetActive(false);
      tower->listBlock.emplace_back(b);
    }
    AddTowerBase(towerObject->transform());
    AddTowerRoof(towerObject->transform(), t % 2 == 0 ? "roof_red" : "roof_purple");
    towerObject->SetActive(false);
    // Pushed in loop order, so the index in towerEnemy runs from left to right and matches t.
    level->towerEnemy.push_back(tower);

    plat::GameObject* pairObject = Make("TowerPlayer (" + std::to_string(t) + ")", heroTowers->transform(), {x, 0, 0});
    auto* pair = pairObject->AddComponent<TowerPlayer>();
    for (int f = 0; f < kHeroTowerFloors; ++f) {
      BlockObject* b = BuildFloor(pairObject->transform(), FloorName("BlockPlayer", f), f, false, nullptr);
      // Here the ground floor is already on, so activating the pair object alone shows a tower of
      // one floor.
      b->gameObject()->SetActive(f == 0);
      pair->listBlock.emplace_back(b);
    }
    pair->appearFx = Make("AppearFx", pairObject->transform(), {}, false);
    AddTowerBase(pairObject->transform());
    AddTowerRoof(pairObject->transform(), "roof_blue");
    pairObject->SetActive(false);
    tower->towerPlayer = pair;
  }

  plat::GameObject* heroObject = BuildHero(levelObject->transform());
  Player* hero = heroObject->GetComponent<Player>();
  hero->towerPlayer = heroTower;
  // Needs the first tower's loop to have run: before it, listBlock is empty and index 0 does not
  // exist.
  hero->currentFloor = heroTower->listBlock[0];

  // Camera rig and the rectangles its moves act on.
  plat::GameObject* rig = Make("CamFollow", canvasRoot->transform());
  auto* cam = rig->AddComponent<CamFollow>();
  // The rig acts on three depths of the nest: GameCanvas as an object, GamePlay and LevelMain
  // through their RectOffsets.
  cam->canvas = gameCanvas;
  cam->rf = rf;
  cam->levelMain = levelMain;
  cam->layerBlack = Make("LayerBlack", rig->transform(), {}, false);
  plat::SpriteRenderer* dark = PlayArt::Sprite(cam->layerBlack, "white", {1080, 1920});
  // Black at 45 percent dims the level beneath without hiding it.
  dark->color = plat::Color(0, 0, 0, 0.45f);
  dark->sortingOrder = PlayArt::kDarkLayerOrder;  // over the numbers too
  hero->_camFollow = cam;

  // Both texts are children of the panel, so activating the panel is enough to show them.
  plat::GameObject* soon = Make("CommingSoon", canvasRoot->transform(), {0, 100, 0}, false);
  PlayArt::Sprite(soon, "panel", {860, 520});
  plat::GameObject* soonText = Make("Text", soon->transform(), {0, 40, 0});
  PlayArt::Label(soonText, "Coming soon", 96, {780, 160});
  plat::GameObject* soonNote = Make("Note", soon->transform(), {0, -90, 0});
  PlayArt::Label(soonNote, "New levels are on their way", 48, {780, 100})->bold = false;

  // The controller was added early for its start order, but these fields are filled only now, so
  // its start step must not run before Build has finished.
  level->ListObject = ObjectTemplates::All();
  level->commingSoon = soon;
  level->tutLevel1 = TutorialOverlays::Level1();
  level->tutLevel2 = TutorialOverlays::Level2();
  level->tutLevel3 = TutorialOverlays::Level3();
  // Last, so that it starts on the built level.
  frameObject->AddComponent<LevelFrame>();
}

}  // namespace game
