/*
 * Takes one level from scene start to its result. Start looks up the level record; InitData then
 * places the player, fills the towers and starts two coroutines, one for the opening camera move
 * and one for the tutorials. A win or a loss passes through levelOver_, so the first to arrive
 * decides, and its message goes out two seconds later. built_, introDecided_ and towerChanges_
 * tell a driver when a move can be made, so each exit of FindTargetLevel has to set introDecided_.
 */
#include "game/play/LevelController.h"

#include <algorithm>
#include <string>

#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/CamFollow.h"
#include "game/play/IGamePlayScreen.h"
#include "game/play/LevelLayout.h"
#include "game/play/MessageManager.h"
#include "game/play/PointFormat.h"
#include "game/play/Player.h"
#include "game/play/TowerEnemy.h"
#include "platform/engine/Time.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

void LevelController::Awake() { ClaimInstance(false); }

// Cleared at once: the next level's controller arrives in the same frame as this one goes.
void LevelController::OnDestroy() {
  // The comparison keeps a controller destroyed late from wiping an Instance that its successor
  // has already claimed.
  if (Instance == this) Instance = nullptr;
}

void LevelController::Start() {
  currentTower = 0;
  if (DataController::Instance != nullptr)
    currentLevel = DataController::Instance->GetDataByLevel(DataController::Instance->currentLevel);
  // Without a record nothing is built: built_ stays false, so LevelPlayDriver::HeroReady keeps
  // refusing moves while the panel is up.
  if (!currentLevel) {
    if (commingSoon) commingSoon->SetActive(true);
    return;
  }
  if (commingSoon) commingSoon->SetActive(false);
  InitData();
}

void LevelController::InitData() {
  if (Player::Instance) Player::Instance->SetPoint(currentLevel->pointStart);
  InitTower();
  // Set after the towers are filled, because drivers start looking up floors once this is true.
  built_ = true;
  StartCoroutine(FindTargetLevel());
  StartCoroutine(InitTutorial());
  if (currentLevel->typeLevel == 1) PlaySound("sfx_vurlet_chirping", SoundChannel::obj);
}

void LevelController::InitTower() {
  const auto& towers = currentLevel->listTower;
  for (size_t i = 0; i < towers.size(); ++i) {
    // Tower i of the record goes to slot i of the scene. The first missing slot ends the loop, so
    // the record's later towers stay unfilled too.
    if (i >= towerEnemy.size() || towerEnemy[i] == nullptr) {
      plat::Log::Error("LevelController: the scene has no tower " + std::to_string(i));
      break;
    }
    towerEnemy[i]->gameObject()->SetActive(true);
    towerEnemy[i]->InitData(towers[i]);
  }
}

plat::Routine LevelController::FindTargetLevel() {
  co_await plat::NextFrame();
  // A target that is already set wins. Otherwise the enemy with the most points is taken, and the
  // stable sort settles ties by list order: points 5, 9, 9 pick the second entry.
  if (!targetlevel) {
    std::vector<BaseObject*> enemies;
    for (auto& e : listEnemy)
      if (e) enemies.push_back(e.get());
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](BaseObject* a, BaseObject* b) { return a->point > b->point; });
    if (!enemies.empty()) targetlevel = enemies.front()->transform();
  }
  if (!targetlevel) {  // a level with neither target nor enemy: nothing to aim at
    introDecided_ = true;
    co_return;
  }
  BaseObject* target = targetlevel->gameObject()->GetComponent<BaseObject>();
  BlockObject* block = target ? target->GetBlock() : nullptr;
  if (block == nullptr) {
    introDecided_ = true;
    co_return;
  }
  plat::Log::Info(PointFormat::Plain(block->transform()->localPosition.y));
  // Tower and floor numbers are sibling indices, so the order of objects in the hierarchy decides
  // the framing. A block without a parent counts as tower 0.
  int t = block->transform()->parent() ? block->transform()->parent()->GetSiblingIndex() : 0;
  int f = block->transform()->GetSiblingIndex();
  framing_ = LevelLayout::StartFramingPoint(t, f);
  if (!LevelLayout::HasOpeningMove(framing_)) {
    introDecided_ = true;
    co_return;
  }
  plat::Log::Info(PointFormat::Plain(framing_.y) + ", " + std::to_string(f));
  CamFollow* cam = Player::Instance ? Player::Instance->_camFollow : nullptr;
  // The move runs as the camera's own coroutine and is not awaited: introDecided_ means the move
  // was started or ruled out, not that it has ended.
  if (cam) cam->StartCoroutine(cam->FollowTargetStartLevel(framing_));
  introDecided_ = true;
}

plat::Routine LevelController::InitTutorial() {
  co_await plat::Wait(0.25f);
  int level = DataController::Instance ? DataController::Instance->currentLevel : 0;
  const plat::Template* overlay = level == 1 ? &tutLevel1 : level == 2 ? &tutLevel2 : level == 3 ? &tutLevel3 : nullptr;
  if (overlay && *overlay) {
    // The overlay goes two levels above this object; if either ancestor is absent, it hangs on the
    // controller itself.
    plat::Transform* host = transform()->parent() ? transform()->parent()->parent() : nullptr;
    plat::Instantiate(*overlay, host ? host : transform());
  }
  bool wantsSkinTutorial = PlayerClassifyController::Instance && PlayerClassifyController::Instance->playerClassifyData &&
                           PlayerClassifyController::Instance->playerClassifyData->shouldShowTutorialSkin;
  if (level == 10 && !plat::Prefs::HasKey("done_tutorial_skin") && wantsSkinTutorial) {
    if (MessageManager::Instance)
      MessageManager::Instance->SendMessage(
          Message(TeeMessageType::OnNotification, {plat::Localization::Get("text_tutorial_level_8")}));
    co_await plat::Wait(0.5f);
    if (gamePlayUI) gamePlayUI->AddMenuActionToNotice();
  }
}

void LevelController::OnEnemyDie(BaseObject* baseObject) {
  auto it = std::find_if(listEnemy.begin(), listEnemy.end(), [&](const plat::Ref<BaseObject>& r) { return r.get() == baseObject; });
  if (it != listEnemy.end()) listEnemy.erase(it);
  // References whose object is already gone are swept out as well; left in, they would keep the
  // list from becoming empty and hold back the win.
  std::erase_if(listEnemy, [](const plat::Ref<BaseObject>& r) { return !r; });
  // For the other level kinds an empty list decides nothing here, and the win has to come through
  // a direct call to OnWinLevel.
  if (listEnemy.empty() && currentLevel && currentLevel->typeLevel == 0) OnWinLevel();
}

void LevelController::OnWinLevel() {
  // The first result of a level stands: a later win or loss would send a second message.
  if (levelOver_) return;
  // Set before the delayed message, so levelOver() is true during the two seconds in which the
  // message is still pending.
  levelOver_ = true;
  levelWon_ = true;
  plat::Log::Info("Win Level");
  if (Player::Instance) Player::Instance->OnWin();
  StartCoroutine(SendAfter(TeeMessageType::OnGameWin, 2.0f));
}

void LevelController::OnLoseLevel() {
  if (levelOver_) return;
  levelOver_ = true;
  plat::Log::Info("Lose Level");
  StartCoroutine(SendAfter(TeeMessageType::OnGameLose, 2.0f));
}

plat::Routine LevelController::SendAfter(TeeMessageType type, float delay) {
  co_await plat::Wait(delay);
  if (MessageManager::Instance) MessageManager::Instance->SendMessage(Message(type));
}

plat::Routine LevelController::NextTower() {
  // Raised before the first wait, so towerChanging() covers the pause too. It is a count because
  // captures reported through NoteTowerChange can overlap a scroll.
  towerChanges_++;
  co_await plat::Wait(1.0f);
  plat::Vector3 target = transform()->localPosition + plat::Vector3(kScrollStep, 0, 0);
  float elapsed = 0;
  while (elapsed < 3.0f) {
    // Starts from the current position each frame, so the factor is a share of the distance left:
    // 0.2 per frame after one second, nearly 0.6 towards the end. The motion therefore depends on
    // the frame rate, and the assignment after the loop makes the end point exact.
    transform()->localPosition = plat::Vector3::Lerp(transform()->localPosition, target, std::clamp(elapsed / 5.0f, 0.0f, 1.0f));
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame();
  }
  transform()->localPosition = target;
  towerChanges_--;
}

void LevelController::PlaySound(const std::string& clip, SoundChannel channel, bool loop) {
  plat::Log::Debug("sound " + clip);
  if (Instance && Instance->soundPlayer) Instance->soundPlayer->PlaySound(clip, channel, loop);
}

}  // namespace game
