#pragma once
// The single data component: configuration tables and the saved player record.
#include <memory>
#include <optional>
#include <string>

#include "game/data/GameData.h"
#include "game/data/LevelRecordsJson.h"
#include "game/data/Reward.h"
#include "game/data/SkinConfig.h"
#include "game/rules/LevelTable.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Routine.h"

namespace game {

class DataController : public plat::SingleInstance<DataController> {
 public:
  static inline DataController* Instance = nullptr;

  static constexpr int RANDOM_GIFT_DRAWS = 1000;

  GameData gameData;
  int currentLevel = 0;  // the level to build or being played; not saved
  std::string dataPath;  // full path of "data.dat"

  // Tables; every load replaces them with new objects, so a held table stays intact.
  std::shared_ptr<LevelConfig> levelConfig = std::make_shared<LevelConfig>();
  std::shared_ptr<LevelRandom> levelRandom = std::make_shared<LevelRandom>();
  std::shared_ptr<SkinConfig> listSkinDataConfig = std::make_shared<SkinConfig>();
  std::shared_ptr<LoginDailyConfig> loginDailyConfig = std::make_shared<LoginDailyConfig>();

  // Properties; the setters save.
  int Coin() const { return gameData.coin; }
  void SetCoin(int value);
  int MaxLevelUnlock() const { return gameData.maxLevelUnlock; }
  void SetMaxLevelUnlock(int value);

  bool HasSkin(int skin) const;
  void AddSkin(int skin);  // appends even when already owned, then saves
  void SaveData();
  void LoadLocalData();
  void ClearData();  // moves the files and the preferences file aside ("<name>.cleared"), then empties the prefs
  bool CanShowCollapseAds() const;

  void LoadDataConfig();
  // The level record for a level number (LevelTable: beyond 200 the level-random cycle); null when none.
  // The pointer shares ownership of its table, so it survives a reload of the tables.
  std::shared_ptr<const LevelData> GetDataByLevel(int level) const;
  void SortSkinList();
  std::shared_ptr<const SkinDataConfig> GetSkinById(int idSkin) const;
  std::shared_ptr<const SkinDataConfig> GetRandomSkinWatchAds() const;

  void Awake() override;

 private:
  plat::Routine StartUp();
  void CreateNewData();
  // Brings a loaded record's values into their ranges, logging each correction.
  void CorrectRecord();
  // Level texts "Level_Config" / "LevelRandomConfig": from the remote-configuration bridge
  // when it exists (remote value, else the shipped text), otherwise the shipped text.
  static std::optional<std::string> LevelText(const std::string& name);
};

}  // namespace game
