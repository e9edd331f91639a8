#pragma once
// Builds the level of DataController::currentLevel on the scene's towers and floors, keeps
// the level's enemies, decides a kind-0 win, scrolls to the next tower, starts the opening
// camera move and the tutorials of the first levels.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/LevelRecords.h"
#include "game/rules/ObjectKind.h"
#include "game/play/SoundChannel.h"
#include "game/play/Message.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SingleInstance.h"

namespace game {

class BaseObject;
class IGamePlayScreen;
class TowerEnemy;

class LevelController : public plat::SingleInstance<LevelController> {
 public:
  static inline LevelController* Instance = nullptr;

  static constexpr float kScrollStep = -600.0f;  // local x per tower

  std::array<plat::Template, ObjectKind::COUNT> ListObject;
  std::vector<TowerEnemy*> towerEnemy;
  plat::GameObject* commingSoon = nullptr;
  plat::Template tutLevel1, tutLevel2, tutLevel3;

  std::shared_ptr<const LevelData> currentLevel;
  std::vector<plat::Ref<BaseObject>> listEnemy;
  plat::Ref<plat::Transform> targetlevel;
  int currentTower = 0;

  // Seams to the screens: null until the gameplay screen / the audio component hand
  // themselves over.
  IGamePlayScreen* gamePlayUI = nullptr;
  ISoundPlayer* soundPlayer = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitData();
  void InitTower();
  plat::Routine FindTargetLevel();
  plat::Routine InitTutorial();
  void OnEnemyDie(BaseObject* baseObject);
  void OnWinLevel();
  void OnLoseLevel();
  plat::Routine NextTower();

  // Plays a clip through the audio component when there is one.
  static void PlaySound(const std::string& clip, SoundChannel channel, bool loop = false);

  // For drivers and tests: the level was built, the opening move is decided, whether a
  // tower is being captured or scrolled to, and whether the level has been decided.
  bool built() const { return built_; }
  bool introDecided() const { return introDecided_; }
  bool towerChanging() const { return towerChanges_ > 0; }
  bool levelOver() const { return levelOver_; }
  bool levelWon() const { return levelWon_; }  // decided as a win ("Win Level")
  plat::Vector2 openingFramingPoint() const { return framing_; }

  // Used by TowerEnemy: a capture started or ended.
  void NoteTowerChange(int delta) { towerChanges_ += delta; }

 private:
  plat::Routine SendAfter(TeeMessageType type, float delay);

  bool built_ = false;
  bool introDecided_ = false;
  bool levelOver_ = false;
  bool levelWon_ = false;
  int towerChanges_ = 0;
  plat::Vector2 framing_;
};

}  // namespace game
