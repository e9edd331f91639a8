/*
 * Holds the configuration tables and the player record in memory and writes the record to its
 * file. Awake claims the single instance, prepares the files on a first run and starts a
 * coroutine, which after a short wait loads the tables, then the record, then sets the current
 * level. Tables come before the record because the record's skins are checked against the skin
 * table. A table text that cannot be read leaves the table already held, and an unreadable record
 * is replaced by a fresh one, so start-up carries on in both cases.
 */
#include "game/data/DataController.h"

#include <algorithm>
#include <filesystem>

#include "game/data/LevelRecordsJson.h"
#include "game/data/LevelTableReader.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/RemoteTableSource.h"
#include "game/data/StringEnum.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/system/DataFolder.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Json.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Random.h"
#include "platform/system/Resources.h"

namespace game {

namespace {

constexpr const char* kDataFile = "data.dat";
constexpr const char* kBadSuffix = ".bad";
constexpr const char* kClearedSuffix = ".cleared";
constexpr const char* kFirstOpenGame = "first_open_game";

// Far beyond what play reaches, yet low enough that the +1 level and coin rewards cannot overflow.
constexpr int kMaxLevel = 1'000'000'000;
constexpr int kMaxCoin = 1'000'000'000;

// Answers by parsing the whole file and discarding the result, so a missing file and a damaged one
// both give false.
bool RecordReads(const std::string& path) {
  if (!plat::DataFolder::Exists(path)) return false;
  try {
    plat::json::FromJson<GameData>(plat::DataFolder::ReadAllText(path));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Moves a file (or whatever sits at the path) aside instead of deleting it; when that fails the
// file stays where it is.
void MoveAside(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and is moved. The error_code form reports a failure without throwing.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  const std::string aside = path + kClearedSuffix;
  if (plat::DataFolder::Move(path, aside)) {
    plat::Log::Warning("Cleared " + path + "; a copy is kept as " + aside);
  } else {
    plat::Log::Warning("Could not move " + path + " aside to " + aside + "; it is left in place");
  }
}

// A table from its text; a missing or unreadable text keeps the current table.
template <class T>
void LoadTable(std::shared_ptr<T>& table, const std::optional<std::string>& text, const std::string& name) {
  try {
    if (!text) throw std::runtime_error("text resource \"" + name + "\" is missing");
    // The new table is complete before the pointer changes, so a parse error leaves the old one in
    // place. Missing text is thrown as an error too, which gives both cases the same log path.
    table = std::make_shared<T>(plat::json::FromJson<T>(*text));
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("System.Exception :") + e.what());
  }
}

}  // namespace

void DataController::Awake() {
  dataPath = plat::DataFolder::PersistentDataPath() + kDataFile;
  // A duplicate component stops here, before it can touch the files or start a second load.
  if (!ClaimInstance(true)) return;
  plat::DataFolder::RemoveStaleTemporaries(dataPath);
  if (!plat::Prefs::HasKey(kFirstOpenGame)) {
    // A first run is one without a player record: lost or damaged preferences must not wipe one.
    if (RecordReads(dataPath)) {
      plat::Log::Warning(std::string("Preference \"") + kFirstOpenGame + "\" is missing but " + dataPath +
                         " reads; keeping the player data");
    } else {
      ClearData();
    }
    // Set after ClearData, which empties the preferences and would erase the flag if it were
    // written earlier.
    plat::Prefs::SetInt(kFirstOpenGame, 1);
  }
  plat::Time::SetTargetFrameRate(60);
  plat::Engine::Get().SetRunInBackground(false);
  StartCoroutine(StartUp());
}

plat::Routine DataController::StartUp() {
  co_await plat::Wait(1.0f);
  LoadDataConfig();
  LoadLocalData();
  currentLevel = gameData.maxLevelUnlock;
}

void DataController::SetCoin(int value) {
  gameData.coin = value;
  SaveData();
}

void DataController::SetMaxLevelUnlock(int value) {
  gameData.maxLevelUnlock = value;
  // The preference keeps the highest level ever unlocked, even when the record goes down.
  if (plat::Prefs::GetInt(StringEnum::MAX_LEVEL_UNLOCK, 1) < value) {
    plat::Prefs::SetInt(StringEnum::MAX_LEVEL_UNLOCK, value);
    plat::Prefs::Save();
  }
  SaveData();
}

bool DataController::HasSkin(int skin) const {
  const auto& list = gameData.skinList;
  return std::find(list.begin(), list.end(), skin) != list.end();
}

void DataController::AddSkin(int skin) {
  gameData.skinList.push_back(skin);
  SaveData();
}

// Each call rewrites the whole record, so changes made directly to other fields of gameData reach
// the file as well.
void DataController::SaveData() {
  plat::DataFolder::WriteAllText(dataPath, plat::json::ToJson(gameData));
  plat::Log::Info("Save Data Complete");
}

void DataController::LoadLocalData() {
  if (!plat::DataFolder::Exists(dataPath)) {
    CreateNewData();
    return;
  }
  plat::Log::Info("Load Data đã có");
  try {
    gameData = plat::json::FromJson<GameData>(plat::DataFolder::ReadAllText(dataPath));
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("System.Exception :") + e.what());
    // Keep the unreadable file for inspection and start over rather than play on a broken record.
    const std::string bad = dataPath + kBadSuffix;
    // The move has to come before CreateNewData, whose AddSkin call saves to dataPath and would
    // overwrite the damaged file.
    if (plat::DataFolder::Move(dataPath, bad)) {
      plat::Log::Warning("Unreadable player data kept as " + bad + "; starting a new record");
    } else {
      plat::Log::Warning("Unreadable player data could not be moved to " + bad + "; starting a new record");
    }
    CreateNewData();
    return;
  }
  CorrectRecord();
  // Raises the preference to the loaded level when it lags behind: with the preference missing,
  // the default 1 is below a record of 37, so 37 is stored. This follows CorrectRecord so that an
  // out-of-range level is not copied.
  if (plat::Prefs::GetInt(StringEnum::MAX_LEVEL_UNLOCK, 1) < gameData.maxLevelUnlock) {
    plat::Prefs::SetInt(StringEnum::MAX_LEVEL_UNLOCK, gameData.maxLevelUnlock);
    plat::Prefs::Save();
  }
}

void DataController::CreateNewData() {
  plat::Log::Info("Chưa có data , tạo data mới");
  gameData = GameData{};
  // Besides adding the skin, this call saves, which is what puts the new record on disk.
  AddSkin(0);
  // The language reaches the file with the next save.
  gameData.currentLanguage = plat::DeviceInfo::SystemLanguage();
  plat::Localization::SetLanguage(gameData.currentLanguage);
}

void DataController::CorrectRecord() {
  auto correct = [](const char* field, int& value, int low, int high) {
    // A coin value of -5 becomes 0 and a level of 0 becomes 1. Corrections change the record in
    // memory alone; the file gets them with the next save.
    const int fixed = std::clamp(value, low, high);
    if (fixed == value) return;
    plat::Log::Warning(std::string("Player data: ") + field + " " + std::to_string(value) + " is out of range; set to " +
                       std::to_string(fixed));
    value = fixed;
  };
  correct("maxLevelUnlock", gameData.maxLevelUnlock, 1, kMaxLevel);
  correct("coin", gameData.coin, 0, kMaxCoin);

  // Owned skins are ids of the skin table (when it loaded); the default skin 0 is always owned.
  const bool haveTable = listSkinDataConfig && !listSkinDataConfig->listSkinConfig.empty();
  // Without a skin table just negative ids are rejected, because a table that failed to load would
  // otherwise strip the player of every skin.
  auto known = [&](int id) { return id >= 0 && (!haveTable || GetSkinById(id) != nullptr); };
  auto& list = gameData.skinList;
  // With a table that has skin 3 but not 999, the list {3, -1, 999} loses two ids and then gains
  // the default in front, ending as {0, 3}.
  const size_t unknown = std::erase_if(list, [&](int id) { return !known(id); });
  const bool addDefault = !HasSkin(0);
  if (addDefault) list.insert(list.begin(), 0);
  if (unknown > 0 || addDefault) {
    plat::Log::Warning("Player data: skinList had " + std::to_string(unknown) + " unknown skin ids" +
                       (addDefault ? " and lacked the default skin" : "") + "; corrected");
  }
  // Checked after the list is repaired, so the fallback 0 is certain to be an owned skin.
  if (!HasSkin(gameData.currentSkin)) {
    plat::Log::Warning("Player data: currentSkin " + std::to_string(gameData.currentSkin) + " is not an owned skin; set to 0");
    gameData.currentSkin = 0;
  }
}

// Works on the files and preferences; gameData in memory keeps its values.
void DataController::ClearData() {
  // Nothing is deleted without a copy: the preferences file as last written and every file go aside.
  MoveAside(plat::Prefs::FilePath());
  plat::Prefs::DeleteAll();
  const std::string root = plat::DataFolder::PersistentDataPath();
  for (const char* name : {kDataFile, "ads_data.dat", "dataBackUp.dat"}) MoveAside(root + name);
}

bool DataController::CanShowCollapseAds() const {
  // Without the classification record there are no banner rules yet: no collapsible banner.
  const PlayerClassifyController* classify = PlayerClassifyController::Instance;
  if (classify == nullptr || !classify->playerClassifyData) return false;
  // The comparison is strict: with LevelBannerAds at 5, an unlocked level of 5 gives false and 6
  // gives true.
  return classify->playerClassifyData->LevelBannerAds < gameData.maxLevelUnlock;
}

std::optional<std::string> DataController::LevelText(const std::string& name) {
  // The bridge answers the remote value, or the shipped text when there is none.
  if (const RemoteTableSource* cloud = RemoteTableSource::Instance) {
    // Any name other than "Level_Config" selects the random-level text. An empty answer falls
    // through to the shipped resource.
    std::string text = name == "Level_Config" ? cloud->GetLevelConfig() : cloud->GetLevelRandom();
    if (!text.empty()) return text;
  }
  return plat::Resources::LoadText(name);
}

void DataController::LoadDataConfig() {
  const std::optional<std::string> levels = LevelText("Level_Config");
  // The fast reader is tried first. When it declines, or there is no text, LoadTable goes through
  // the general parser, which either yields the table or logs the reason and keeps the current
  // one.
  if (auto table = levels ? ReadLevelTable(*levels) : std::nullopt) {
    levelConfig = std::make_shared<LevelConfig>(std::move(*table));
  } else {
    LoadTable(levelConfig, levels, "Level_Config");  // logs why the text does not read
  }
  LoadTable(loginDailyConfig, plat::Resources::LoadText("LoginDailyConfig"), "LoginDailyConfig");
  LoadTable(listSkinDataConfig, plat::Resources::LoadText("SkinConfig"), "SkinConfig");
  LoadTable(levelRandom, LevelText("LevelRandomConfig"), "LevelRandomConfig");
  SortSkinList();
}

std::shared_ptr<const LevelData> DataController::GetDataByLevel(int level) const {
  if (!levelConfig || !levelRandom) return nullptr;
  const LevelData* data = LevelTable::Find(*levelConfig, *levelRandom, level);
  // The aliasing constructor points at one record but counts references on the whole LevelConfig,
  // so the record must lie inside that table.
  return data ? std::shared_ptr<const LevelData>(levelConfig, data) : nullptr;
}

// Orders the skins by a computed point: an owned skin 7 gets 7, an unowned coin skin 12 with price
// 0 gets 912, and another unowned skin 5 gets 1005. While ids stay below 100 this puts owned skins
// first, then the free ones, then the rest. Points reflect ownership at the time of the call, so a
// later AddSkin does not reorder the list by itself.
void DataController::SortSkinList() {
  if (!listSkinDataConfig) return;
  auto& list = listSkinDataConfig->listSkinConfig;
  for (const auto& skin : list) {
    if (HasSkin(skin->id)) {
      skin->point = skin->id;
    } else {
      skin->point = skin->id + 1000;
      if (skin->type == SKIN_TYPE::COIN && skin->price == 0) skin->point -= 100;
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->point < b->point; });
}

std::shared_ptr<const SkinDataConfig> DataController::GetSkinById(int idSkin) const {
  if (!listSkinDataConfig) return nullptr;
  for (const auto& skin : listSkinDataConfig->listSkinConfig) {
    if (skin->id == idSkin) return skin;
  }
  return nullptr;
}

// Draws from the full table until it hits an unowned watch-ads skin, which bounds the work at
// RANDOM_GIFT_DRAWS tries without building a filtered list. Null therefore does not strictly prove
// that none is left: with even draws, a single match among 50 skins is missed about twice in a
// billion calls. Callers must handle null.
std::shared_ptr<const SkinDataConfig> DataController::GetRandomSkinWatchAds() const {
  if (!listSkinDataConfig || listSkinDataConfig->listSkinConfig.empty()) return nullptr;
  const auto& list = listSkinDataConfig->listSkinConfig;
  for (int draw = 0; draw < RANDOM_GIFT_DRAWS; ++draw) {
    const auto& skin = list[plat::Random::Range(0, static_cast<int>(list.size()))];
    if (skin->type == SKIN_TYPE::WATCH_ADS && !HasSkin(skin->id)) return skin;
  }
  return nullptr;
}

}  // namespace game
