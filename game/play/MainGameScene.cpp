#include "game/play/MainGameScene.h"

#include "game/data/StringEnum.h"
#include "game/play/BlockObject.h"
#include "game/play/CamFollow.h"
#include "game/play/LevelController.h"
#include "game/play/Locked.h"
#include "game/play/ObjectTemplates.h"
#include "game/play/Player.h"
#include "game/play/RectOffsets.h"
#include "game/play/SpriteImage.h"
#include "game/play/TextLabel.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "game/play/TutorialOverlays.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Camera.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {

plat::GameObject* Make(const std::string& name, plat::Transform* parent, plat::Vector3 local = {}, bool active = true) {
  plat::GameObject* g = plat::GameObject::Create(name, parent);
  g->transform()->localPosition = local;
  g->SetActive(active);
  return g;
}

}  // namespace

void MainGameScene::Register() { plat::SceneManager::Register(kName, [](plat::Scene& s) { Build(s); }); }

std::string MainGameScene::FloorName(const std::string& base, int floor) {
  return floor == 0 ? base : base + " (" + std::to_string(floor) + ")";
}

BlockObject* MainGameScene::BuildFloor(plat::Transform* tower, const std::string& name, int floor, bool enemy,
                                       TowerEnemy* owner) {
  plat::GameObject* g = Make(name, tower, {0, kFloorBaseY + kFloorHeight * float(floor), 0});
  g->layer = kLayerFloor;
  g->AddComponent<SpriteImage>()->sprite = enemy ? "block_enemy" : "block_player";
  auto* box = g->AddComponent<plat::BoxCollider2D>();
  box->size = {kFloorWidth, kFloorColliderHeight};
  auto* lock = g->AddComponent<Locked>();
  lock->SetEnabled(false);
  auto* block = g->AddComponent<BlockObject>();
  block->coll = box;
  block->lockScript = lock;
  block->isBlockEnemy = enemy;
  block->tower = owner;
  block->animator = g->AddComponent<plat::Animator>("block");
  block->playerTranform = Make("PlayerPoint", g->transform(), {enemy ? -220.0f : 0.0f, kSlotY, 0})->transform();
  plat::GameObject* slots = Make("Slots", g->transform());
  const float slotX[BlockObject::kSlotCount] = {-150, -50, 50, 150, 0};
  for (int i = 0; i < BlockObject::kSlotCount; ++i)
    block->listObjectTranform[i] = Make("Slot" + std::to_string(i), slots->transform(), {slotX[i], kSlotY, 0})->transform();
  block->lockObject = Make("Lock", g->transform(), {}, false);
  block->lockObject->AddComponent<SpriteImage>()->sprite = "lock";
  block->glowObject = Make("Glow", g->transform(), {}, false);
  block->glowObject->AddComponent<SpriteImage>()->sprite = "glow";
  block->disappearFx = Make("DisappearFx", g->transform(), {}, false);
  block->unlockFx = Make("UnlockFx", g->transform(), {}, false);
  return block;
}

plat::GameObject* MainGameScene::BuildHero(plat::Transform* parent) {
  plat::GameObject* g = Make("Player", parent);
  g->tag = StringEnum::TAG_PLAYER;
  g->AddComponent<plat::Rigidbody2D>()->bodyType = plat::RigidbodyType2D::Kinematic;
  auto* hero = g->AddComponent<Player>();
  plat::GameObject* body = Make("Body", g->transform());
  body->tag = StringEnum::TAG_PLAYER;
  body->layer = kLayerHeroBody;
  body->AddComponent<plat::BoxCollider2D>()->size = {ObjectTemplates::kWidth, ObjectTemplates::kHeight};
  hero->saPlayer = body->AddComponent<plat::SkeletonAnimation>("hero");
  plat::GameObject* detector = Make("Detector", g->transform());
  detector->tag = StringEnum::TAG_CHECK_FLOOR;
  detector->layer = kLayerHeroDetector;
  auto* sensor = detector->AddComponent<plat::BoxCollider2D>();
  sensor->size = {kDetectorSize, kDetectorSize};
  sensor->isTrigger = true;
  plat::GameObject* label = Make("PointText", g->transform(), {0, ObjectTemplates::kLabelY + 15, 0});
  hero->pointText = label->AddComponent<TextLabel>();
  hero->pointAnim = label->AddComponent<plat::Animator>("point_label");
  hero->showTrail = Make("Trail", g->transform(), {}, false);
  hero->powFx = Make("PowFx", g->transform(), {}, false);
  hero->numberUpFx = Make("NumberUpFx", label->transform(), {}, false);
  hero->impactFx = Make("ImpactFx", g->transform(), {}, false);
  return g;
}

void MainGameScene::Build(plat::Scene&) {
  plat::Physics2D::IgnoreLayerCollision(kLayerHeroBody, kLayerFloor);
  plat::Physics2D::IgnoreLayerCollision(kLayerHeroDetector, ObjectTemplates::kLayerObject);

  plat::GameObject* cameraObject = Make("Main Camera", nullptr);
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<plat::Camera>()->orthographicSize = kCameraHalfHeight;

  plat::GameObject* canvasRoot = Make("Canvas", nullptr);
  canvasRoot->transform()->localScale = {kCanvasScale, kCanvasScale, kCanvasScale};
  plat::GameObject* gameCanvas = Make("GameCanvas", canvasRoot->transform());
  plat::GameObject* gamePlay = Make("GamePlay", gameCanvas->transform());
  auto* rf = gamePlay->AddComponent<RectOffsets>();
  plat::GameObject* levelMainObject = Make("LevelMain", gamePlay->transform());
  auto* levelMain = levelMainObject->AddComponent<RectOffsets>();
  plat::GameObject* levelObject = Make("LevelController", levelMainObject->transform());
  // Added before every other gameplay component, so its start step (building the level) runs first.
  auto* level = levelObject->AddComponent<LevelController>();

  // Hero's first tower.
  plat::GameObject* heroTowerObject = Make("PlayerTower", levelObject->transform(), {kHeroTowerX, 0, 0});
  heroTowerObject->AddComponent<SpriteImage>()->sprite = "tower_player";
  auto* heroTower = heroTowerObject->AddComponent<TowerPlayer>();
  for (int f = 0; f < kHeroTowerFloors; ++f) {
    BlockObject* b = BuildFloor(heroTowerObject->transform(), FloorName("BlockPlayer", f), f, false, nullptr);
    b->gameObject()->SetActive(f == 0);
    heroTower->listBlock.emplace_back(b);
  }
  heroTower->appearFx = Make("AppearFx", heroTowerObject->transform(), {}, false);

  // Enemy towers (siblings in order) and their hidden hero towers.
  plat::GameObject* towers = Make("Towers", levelObject->transform());
  plat::GameObject* heroTowers = Make("PlayerTowers", levelObject->transform());
  for (int t = 0; t < kTowerCount; ++t) {
    const float x = kFirstEnemyTowerX + kTowerSpacing * float(t);
    plat::GameObject* towerObject = Make(t == 0 ? "TowerEnemy" : "TowerEnemy (" + std::to_string(t) + ")",
                                         towers->transform(), {x, 0, 0});
    towerObject->AddComponent<SpriteImage>()->sprite = "tower_enemy";
    auto* tower = towerObject->AddComponent<TowerEnemy>();
    for (int f = 0; f < kFloorsPerTower; ++f) {
      BlockObject* b = BuildFloor(towerObject->transform(), FloorName("BlockEnemy", f), f, true, tower);
      b->gameObject()->SetActive(false);
      tower->listBlock.emplace_back(b);
    }
    towerObject->SetActive(false);
    level->towerEnemy.push_back(tower);

    plat::GameObject* pairObject = Make("TowerPlayer (" + std::to_string(t) + ")", heroTowers->transform(), {x, 0, 0});
    pairObject->AddComponent<SpriteImage>()->sprite = "tower_player";
    auto* pair = pairObject->AddComponent<TowerPlayer>();
    for (int f = 0; f < kHeroTowerFloors; ++f) {
      BlockObject* b = BuildFloor(pairObject->transform(), FloorName("BlockPlayer", f), f, false, nullptr);
      b->gameObject()->SetActive(f == 0);
      pair->listBlock.emplace_back(b);
    }
    pair->appearFx = Make("AppearFx", pairObject->transform(), {}, false);
    pairObject->SetActive(false);
    tower->towerPlayer = pair;
  }

  plat::GameObject* heroObject = BuildHero(levelObject->transform());
  Player* hero = heroObject->GetComponent<Player>();
  hero->towerPlayer = heroTower;
  hero->currentFloor = heroTower->listBlock[0];

  // Camera rig and the rectangles its moves act on.
  plat::GameObject* rig = Make("CamFollow", canvasRoot->transform());
  auto* cam = rig->AddComponent<CamFollow>();
  cam->canvas = gameCanvas;
  cam->rf = rf;
  cam->levelMain = levelMain;
  cam->layerBlack = Make("LayerBlack", rig->transform(), {}, false);
  hero->_camFollow = cam;

  plat::GameObject* soon = Make("CommingSoon", canvasRoot->transform(), {}, false);
  soon->AddComponent<TextLabel>()->text = "Coming soon";

  level->ListObject = ObjectTemplates::All();
  level->commingSoon = soon;
  level->tutLevel1 = TutorialOverlays::Level1();
  level->tutLevel2 = TutorialOverlays::Level2();
  level->tutLevel3 = TutorialOverlays::Level3();
}

}  // namespace game
