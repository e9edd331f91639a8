/*
 * Exercises DataController against a temporary folder holding its own JSON tables, saved record
 * and preferences. SetUp writes the tables and points the platform's data and resource roots at
 * that folder; a test then plants the files it needs, creates the controller and runs frames. The
 * first-run wipe happens at creation and the loading one second later, so files must be in place
 * before the step that reads them. Results are read back from the controller's fields, from the
 * text of the files and from log lines gathered by a listener.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/StringEnum.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"
#include "platform/system/DataFolder.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Random.h"
#include "platform/system/Resources.h"

namespace fs = std::filesystem;
using game::DataController;
using game::SKIN_TYPE;
using game::SkinDataConfig;

namespace {

constexpr const char* kFirstRunFile =
    R"({"SaveTime":0.0,"maxLevelUnlock":1,"currentSkin":0,"coin":0,"isSound":true,"isMusic":true,"currentLanguage":"","skinList":[0,0]})";

// Ids 0..5; skin 4 is a coin skin of price 0; 2 and 5 are ad skins.
constexpr const char* kSkinTable = R"({"listSkinConfig":[
  {"id":0,"nameSkin":"skin_default","price":0,"type":0,"numberAds":0,"point":77},
  {"id":1,"nameSkin":"skin_knight","price":500,"type":2,"numberAds":0},
  {"id":2,"nameSkin":"skin_ninja","price":0,"type":1,"numberAds":3},
  {"id":3,"nameSkin":"skin_pirate","price":900,"type":2,"numberAds":0},
  {"id":4,"nameSkin":"skin_wizard","price":0,"type":2,"numberAds":0},
  {"id":5,"nameSkin":"skin_viking","price":0,"type":1,"numberAds":2}]})";

// Level 1 is nested down to single objects. Level 2 leaves out its towers and has a key the game
// does not know, to show that a missing list stays empty and a strange key does no harm.
constexpr const char* kLevelTable = R"({"listLevelData":[
  {"level":1,"typeLevel":2,"pointStart":5,"listTower":[{"listBlock":[
     {"typeBlock":0,"data":[{"typeObject":"e_0","point":3}]},
     {"typeBlock":2,"data":[{"typeObject":"m_0","point":1.5},{"typeObject":"tg_3","point":0}]}]}]},
  {"level":2,"typeLevel":0,"pointStart":9,"unknownKey":true}]})";

// Reads in binary so that comparisons are exact. A missing file yields an empty string, which
// makes a comparison fail instead of ending the test with an exception.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Makes the parent folders and replaces an earlier file. The stream is a temporary, so it is
// closed and the text written out by the end of the statement.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class DataControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Log::SetConsole(false);
    std::random_device rd;
    // A random name gives each test a folder of its own, so runs side by side do not disturb one
    // another.
    root_ = fs::temp_directory_path() / ("spire-data-test-" + std::to_string(rd()));
    dataDir_ = root_ / "data";
    fs::create_directories(dataDir_);
    WriteFile(root_ / "res/text/SkinConfig.json", kSkinTable);
    WriteFile(root_ / "res/text/Level_Config.json", kLevelTable);
    WriteFile(root_ / "res/text/LevelRandomConfig.json", R"({"config":[2,1]})");
    WriteFile(root_ / "res/text/LoginDailyConfig.json",
              R"({"listConfig":[{"day":1,"rewards":[{"id":"coin","quantity":100,"source":"IAA","sourceDetail":"login"}]}]})");
    plat::DataFolder::SetRoot(dataDir_);
    plat::Resources::SetRoot(root_ / "res");
    // The listener copies each line, since a string_view may not outlive the call. It captures the
    // fixture, so it has to be removed before the fixture goes.
    listener_ = plat::Log::AddListener([this](plat::LogLevel, std::string_view text) { logs_.emplace_back(text); });
  }

  void TearDown() override {
    // The engine goes first, while the folder, the roots and the listener are still there for
    // whatever its objects do as they are destroyed. The folder is deleted last, once nothing
    // points at it.
    plat::Engine::Get().Reset();
    plat::Log::RemoveListener(listener_);
    plat::Localization::Reset();
    plat::DataFolder::SetRoot({});
    plat::Resources::SetRoot({});
    fs::remove_all(root_);
  }

  // A controller on a returning player's device (no first-run wipe) unless firstRun.
  DataController* Create(bool firstRun = false) {
    // Has to be set before AddComponent, because the controller decides on the wipe as soon as it
    // is created.
    if (!firstRun) plat::Prefs::SetInt("first_open_game", 1);
    return plat::GameObject::Create("GameSystems")->AddComponent<DataController>();
  }
  // A started controller: tables and record loaded.
  DataController* CreateStarted(bool firstRun = false) {
    DataController* dc = Create(firstRun);
    // Loading takes place one second after creation; 1.1 s passes that point with a few frames to
    // spare.
    Run(1.1);
    return dc;
  }
  // Each call builds a new runner, but engine time carries on: 0.9 s and then 0.2 s bring a
  // controller to 1.1 s.
  void Run(double seconds) { plat::HeadlessRunner(1.0 / 60.0).RunSeconds(seconds); }

  fs::path DataFile() const { return dataDir_ / "data.dat"; }
  // Matches a whole line. Tests that know only the beginning of a line use rfind(prefix, 0) == 0
  // instead.
  bool Logged(const std::string& line) const { return std::find(logs_.begin(), logs_.end(), line) != logs_.end(); }

  fs::path root_, dataDir_;
  std::vector<std::string> logs_;
  int listener_ = 0;
};

// ---- level lookup (the cycle itself is tested with LevelTable) ----

TEST_F(DataControllerTest, HeldLevelSurvivesTableReload) {
  DataController* dc = CreateStarted();
  auto level1 = dc->GetDataByLevel(1);
  ASSERT_NE(level1, nullptr);
  // Kept for its address alone; after the reload it is compared but not read through.
  const auto* oldTable = dc->levelConfig.get();
  dc->LoadDataConfig();
  EXPECT_NE(dc->levelConfig.get(), oldTable);
  EXPECT_EQ(level1->pointStart, 5);  // still readable (ASan would catch a dangling record)
  ASSERT_EQ(level1->listTower.size(), 1u);
}

TEST_F(DataControllerTest, LoadDataConfigReadsAllTables) {
  DataController* dc = Create();
  // The tables exist as empty objects from creation on, so code that runs before the load can read
  // them without a null check.
  EXPECT_TRUE(dc->levelConfig->listLevelData.empty());
  Run(0.9);
  EXPECT_TRUE(dc->levelConfig->listLevelData.empty()) << "tables load one second after creation";
  Run(0.2);
  ASSERT_EQ(dc->levelConfig->listLevelData.size(), 2u);
  // The second block in level 1's only tower, the one with typeBlock 2 and two objects.
  const auto& block = dc->levelConfig->listLevelData[0].listTower[0].listBlock[1];
  EXPECT_EQ(block.typeBlock, game::Block::TYPE_LOCKED);
  ASSERT_EQ(block.data.size(), 2u);
  EXPECT_EQ(block.data[0].typeObject, "m_0");
  EXPECT_FLOAT_EQ(block.data[0].point, 1.5f);
  EXPECT_EQ(dc->levelConfig->listLevelData[1].pointStart, 9);
  EXPECT_TRUE(dc->levelConfig->listLevelData[1].listTower.empty());
  EXPECT_EQ(dc->levelRandom->config, (std::vector<int>{2, 1}));
  ASSERT_EQ(dc->loginDailyConfig->listConfig.size(), 1u);
  EXPECT_EQ(dc->loginDailyConfig->listConfig[0].rewards[0].sourceDetail, "login");
  EXPECT_EQ(dc->listSkinDataConfig->listSkinConfig.size(), 6u);
  // The table gives this skin 77 points. It is owned, so the sort sets its key to its id, 0.
  EXPECT_EQ(dc->GetSkinById(0)->point, 0) << "a point in the text is overwritten by the sort";
  EXPECT_EQ(dc->currentLevel, 1);
}

TEST_F(DataControllerTest, UnreadableTableKeepsThePreviousOne) {
  DataController* dc = CreateStarted();
  // Two kinds of failure at once: one table is broken text, the other is gone. Each is caught by
  // itself and logs one exception line, hence the count of 2 below.
  WriteFile(root_ / "res/text/Level_Config.json", "{not json");
  fs::remove(root_ / "res/text/SkinConfig.json");
  dc->LoadDataConfig();
  EXPECT_EQ(dc->levelConfig->listLevelData.size(), 2u);
  EXPECT_EQ(dc->listSkinDataConfig->listSkinConfig.size(), 6u);
  EXPECT_EQ(std::count_if(logs_.begin(), logs_.end(), [](const std::string& l) { return l.rfind("System.Exception :", 0) == 0; }), 2);
}

// ---- skins ----

TEST_F(DataControllerTest, SortSkinListKeysAndOrder) {
  DataController* dc = CreateStarted();
  // Skins 0 and 3 are owned, so their keys are their ids. Skin 4, a coin skin of price 0, gets 900
  // + 4; the others get 1000 + id. Ascending keys 0, 3, 904, 1001, 1002, 1005 give the order 0, 3,
  // 4, 1, 2, 5.
  dc->gameData.skinList = {0, 3};
  // Taken before the sort to show that the list moves pointers and does not rewrite records:
  // whoever holds a skin must not find another one in its place.
  auto skin1 = dc->GetSkinById(1);
  dc->SortSkinList();
  std::vector<int> ids, keys;
  for (const auto& s : dc->listSkinDataConfig->listSkinConfig) ids.push_back(s->id);
  for (int id = 0; id <= 5; ++id) keys.push_back(dc->GetSkinById(id)->point);
  EXPECT_EQ(keys, (std::vector<int>{0, 1001, 1002, 3, 904, 1005}));
  EXPECT_EQ(ids, (std::vector<int>{0, 3, 4, 1, 2, 5}));
  EXPECT_EQ(skin1->id, 1) << "a held skin stays the same skin after the sort";
  EXPECT_EQ(skin1->point, 1001);
}

TEST_F(DataControllerTest, GetSkinById) {
  DataController* dc = CreateStarted();
  ASSERT_NE(dc->GetSkinById(5), nullptr);
  EXPECT_EQ(dc->GetSkinById(5)->nameSkin, "skin_viking");
  EXPECT_EQ(dc->GetSkinById(5)->type, SKIN_TYPE::WATCH_ADS);
  // An unknown id gives null, so callers have to check the result.
  EXPECT_EQ(dc->GetSkinById(42), nullptr);
  auto dup = std::make_shared<SkinDataConfig>();
  dup->id = 5;
  dup->nameSkin = "second";
  // A second skin with id 5 goes to the end of the list; the lookup returns the first match.
  dc->listSkinDataConfig->listSkinConfig.push_back(dup);
  EXPECT_EQ(dc->GetSkinById(5)->nameSkin, "skin_viking");
}

TEST_F(DataControllerTest, GiftSkinDraw) {
  DataController* dc = CreateStarted();
  // A fixed seed makes the draws repeatable. Skins 2 and 5 are the ad skins and 2 is owned, so
  // each of the 20 draws has to give 5.
  plat::Random::Seed(12345);
  dc->gameData.skinList = {0, 2};
  for (int i = 0; i < 20; ++i) {
    auto gift = dc->GetRandomSkinWatchAds();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->id, 5) << "the only ad skin not owned";
  }
  dc->gameData.skinList = {0, 2, 5};
  // With both ad skins owned nothing is left to draw, and the result is null, just as for the
  // empty list below.
  EXPECT_EQ(dc->GetRandomSkinWatchAds(), nullptr);
  dc->listSkinDataConfig->listSkinConfig.clear();
  EXPECT_EQ(dc->GetRandomSkinWatchAds(), nullptr);
}

// ---- saved record ----

TEST_F(DataControllerTest, FirstRunWipesAndCreatesTheRecord) {
  plat::Prefs::SetInt("stale_pref", 3);
  plat::Prefs::SetInt(game::StringEnum::MAX_LEVEL_UNLOCK, 40);
  // Saved to disk, so that the wipe has a preferences file to set aside as well as values in
  // memory.
  plat::Prefs::Save();
  WriteFile(dataDir_ / "ads_data.dat", "x");
  WriteFile(dataDir_ / "dataBackUp.dat", "y");

  // No frame runs before the checks that follow, so the wipe, the new flag and the frame rate all
  // belong to creation. The record itself is missing until the load.
  DataController* dc = Create(/*firstRun=*/true);
  EXPECT_EQ(DataController::Instance, dc);
  EXPECT_FALSE(plat::Prefs::HasKey("stale_pref"));
  EXPECT_FALSE(plat::Prefs::HasKey(game::StringEnum::MAX_LEVEL_UNLOCK));
  EXPECT_EQ(plat::Prefs::GetInt("first_open_game"), 1);
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_FALSE(fs::exists(dataDir_ / "ads_data.dat"));
  EXPECT_FALSE(fs::exists(dataDir_ / "dataBackUp.dat"));
  // Whatever the wipe removes is kept aside.
  EXPECT_EQ(ReadFile(dataDir_ / "ads_data.dat.cleared"), "x");
  EXPECT_EQ(ReadFile(dataDir_ / "dataBackUp.dat.cleared"), "y");
  // The preferences file puts a space after the colon, unlike the record, so the searched text has
  // one too.
  EXPECT_NE(ReadFile(dataDir_ / "prefs.json.cleared").find("\"stale_pref\": 3"), std::string::npos);
  EXPECT_EQ(plat::Time::targetFrameRate(), 60);
  EXPECT_EQ(dc->dataPath, dataDir_.string() + "/data.dat");

  Run(1.1);
  EXPECT_EQ(ReadFile(DataFile()), kFirstRunFile);
  EXPECT_EQ(dc->currentLevel, 1);
  // The language is set in memory only after the new record was written, which is why the file
  // above still has it empty.
  EXPECT_EQ(dc->gameData.currentLanguage, plat::DeviceInfo::SystemLanguage());
  EXPECT_TRUE(Logged("Chưa có data , tạo data mới"));
  EXPECT_TRUE(Logged("Save Data Complete"));
  EXPECT_FALSE(Logged("Load Data đã có"));

  // The language reaches the file with the next save.
  dc->SaveData();
  EXPECT_NE(ReadFile(DataFile()).find("\"currentLanguage\":\"" + plat::DeviceInfo::SystemLanguage() + "\""), std::string::npos);
}

// Without "first_open_game" the wipe still runs when there is no readable record, but an
// unreadable one is kept aside, not deleted.
TEST_F(DataControllerTest, FirstRunWipeKeepsAnUnreadableRecordAside) {
  // The text breaks off after a comma, so it cannot be parsed and does not count as a player's
  // record.
  WriteFile(DataFile(), R"({"coin":12,)");
  // The flag is missing, so this goes through the first-run wipe and the old text ends in a
  // .cleared file. With the flag set, the same kind of damage ends in a .bad file.
  DataController* dc = CreateStarted(/*firstRun=*/true);
  EXPECT_EQ(ReadFile(dataDir_ / "data.dat.cleared"), R"({"coin":12,)");
  EXPECT_EQ(ReadFile(DataFile()), kFirstRunFile);
  EXPECT_EQ(dc->Coin(), 0);
}

// Lost or damaged preferences are no first run: a record that reads is kept with its level and
// coins (the menu would otherwise show a new player's 0 coins and level 1).
TEST_F(DataControllerTest, DamagedPrefsKeepAGoodRecord) {
  // Has only three of the record's keys. The file must still hold this very text after the load,
  // so loading a good record does not write it back.
  const std::string record = R"({"maxLevelUnlock":9,"coin":250,"skinList":[0,4]})";
  const struct {
    const char* name;
    const char* prefs;  // nullptr: a folder named prefs.json
  } cases[] = {
      {"truncated", "{\"first_open_game\": 1,"},
      {"empty", ""},
      {"binary", "\x7f\x45\x4c\x46\x02\x01\x00\xff"},
      {"folder", nullptr},
      {"boolean flag", "{\"first_open_game\": true}"},
      {"missing key", "{\"max_level_unlock\": 9}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Prefs::Reload();
    fs::remove_all(dataDir_);
    WriteFile(DataFile(), record);
    // A null entry puts a folder, with another inside it, where the file belongs, so the
    // preferences can neither be read as a file nor simply be replaced by one.
    if (c.prefs) WriteFile(dataDir_ / "prefs.json", c.prefs);
    else fs::create_directories(dataDir_ / "prefs.json" / "x");
    // Makes the preferences take in the damaged file just written instead of keeping the values
    // they hold in memory.
    plat::Prefs::Reload();

    // No flag is planted, so keeping the player's progress depends on the record alone.
    DataController* dc = CreateStarted(/*firstRun=*/true);
    EXPECT_EQ(dc->Coin(), 250);
    EXPECT_EQ(dc->MaxLevelUnlock(), 9);
    EXPECT_EQ(dc->currentLevel, 9);
    EXPECT_EQ(ReadFile(DataFile()), record);
    EXPECT_EQ(plat::Prefs::GetInt("first_open_game"), 1);
    // Ends this controller, or the next round's would be taken for a duplicate and remove itself.
    plat::Engine::Get().Reset();
    fs::remove_all(dataDir_ / "prefs.json");
  }
}

// Values out of their range are corrected at load, each with a log line.
TEST_F(DataControllerTest, OutOfRangeRecordValuesAreCorrected) {
  // Levels are held to 1..1,000,000,000 and coins to 0..1,000,000,000. A current skin that is
  // unknown or not owned becomes 0. From [-1,3,99,3] the unknown -1 and 99 go, both 3s stay, and 0
  // is put in front because it was missing: {0,3,3}.
  const struct {
    const char* record;
    int level, coin, skin;
    std::vector<int> skins;
  } cases[] = {
      {R"({"maxLevelUnlock":-7,"coin":-1})", 1, 0, 0, {0}},
      {R"({"maxLevelUnlock":0,"coin":-2147483648})", 1, 0, 0, {0}},
      {R"({"maxLevelUnlock":2147483647,"coin":2147483647})", 1'000'000'000, 1'000'000'000, 0, {0}},
      {R"({"currentSkin":42,"skinList":[0,3]})", 1, 0, 0, {0, 3}},        // not in the skin table
      {R"({"currentSkin":3,"skinList":[0,1]})", 1, 0, 0, {0, 1}},         // not owned
      {R"({"currentSkin":-1,"skinList":[-1,3,99,3]})", 1, 0, 0, {0, 3, 3}},  // unknown ids go, 0 is added
      {R"({"currentSkin":3,"skinList":[]})", 1, 0, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // Emptied so that each case has to produce its own correction line and cannot pass on the one
    // before.
    logs_.clear();
    WriteFile(DataFile(), c.record);
    DataController* dc = CreateStarted();
    EXPECT_EQ(dc->MaxLevelUnlock(), c.level);
    EXPECT_EQ(dc->currentLevel, c.level);
    EXPECT_EQ(dc->Coin(), c.coin);
    EXPECT_EQ(dc->gameData.currentSkin, c.skin);
    EXPECT_EQ(dc->gameData.skinList, c.skins);
    EXPECT_NE(std::find_if(logs_.begin(), logs_.end(), [](const std::string& l) { return l.rfind("Player data: ", 0) == 0; }),
              logs_.end());
    plat::Engine::Get().Reset();
  }
}

TEST_F(DataControllerTest, StartRemovesStaleTemporariesOfTheRecord) {
  // A write killed before its rename; the pid runs no more (pids stay below pid_max).
  const std::string pidMax = ReadFile("/proc/sys/kernel/pid_max");
  // The name holds the writer's process id and a counter. With a pid_max of 4194304 it is
  // data.dat.tmp-4194304-0, and as no process can have that id, the file counts as abandoned.
  const fs::path stale = dataDir_ / ("data.dat.tmp-" + std::to_string(std::stol(pidMax)) + "-0");
  WriteFile(stale, R"({"coin":5)");
  WriteFile(DataFile(), R"({"coin":7})");
  DataController* dc = CreateStarted();
  EXPECT_FALSE(fs::exists(stale));
  // The coins come from the record, 7, and not from the half-written 5 in the temporary file.
  EXPECT_EQ(dc->Coin(), 7);
}

TEST_F(DataControllerTest, ReturningPlayerKeepsTheRecord) {
  // Lacks several keys and has one the game does not know, so the load has to fill in the first
  // and pass over the second.
  WriteFile(DataFile(), R"({"maxLevelUnlock":9,"coin":250,"skinList":[0,4],"oldField":"x"})");
  plat::Prefs::SetInt("kept", 1);
  DataController* dc = CreateStarted();
  EXPECT_TRUE(plat::Prefs::HasKey("kept"));
  EXPECT_TRUE(Logged("Load Data đã có"));
  EXPECT_EQ(dc->Coin(), 250);
  EXPECT_EQ(dc->MaxLevelUnlock(), 9);
  EXPECT_EQ(dc->currentLevel, 9);
  EXPECT_TRUE(dc->gameData.isSound) << "missing keys keep the defaults";
  EXPECT_EQ(plat::Prefs::GetInt(game::StringEnum::MAX_LEVEL_UNLOCK), 9) << "the preference is raised to the file's level";
  // Skin 4 is owned in this record, yet its key is 904 and not 4, because the sort saw the list as
  // it was before the record was read.
  EXPECT_EQ(dc->GetSkinById(4)->point, 904) << "the tables are sorted before the record is read";

  dc->SaveData();
  // The language stays empty here: it is filled in for a new record, not for one that was loaded.
  EXPECT_EQ(ReadFile(DataFile()),
            R"({"SaveTime":0.0,"maxLevelUnlock":9,"currentSkin":0,"coin":250,"isSound":true,"isMusic":true,"currentLanguage":"","skinList":[0,4]})")
      << "unknown keys are dropped, keys in the record's order";
}

TEST_F(DataControllerTest, SettersSave) {
  DataController* dc = CreateStarted();
  dc->SetCoin(120);
  // The file is read right after the setter with no frame in between, so saving must happen inside
  // the call.
  EXPECT_NE(ReadFile(DataFile()).find("\"coin\":120"), std::string::npos);

  dc->SetMaxLevelUnlock(7);
  EXPECT_EQ(plat::Prefs::GetInt(game::StringEnum::MAX_LEVEL_UNLOCK), 7);
  EXPECT_FALSE(plat::Prefs::IsDirty()) << "a raised preference is written at once";
  // The level in the record may go down and is saved as given, while the preference keeps the
  // highest level reached.
  dc->SetMaxLevelUnlock(5);
  EXPECT_EQ(dc->MaxLevelUnlock(), 5);
  EXPECT_NE(ReadFile(DataFile()).find("\"maxLevelUnlock\":5"), std::string::npos);
  EXPECT_EQ(plat::Prefs::GetInt(game::StringEnum::MAX_LEVEL_UNLOCK), 7) << "the preference is only ever raised";
}

TEST_F(DataControllerTest, AddSkinTwiceListsItTwice) {
  DataController* dc = CreateStarted();
  EXPECT_FALSE(dc->HasSkin(3));
  dc->AddSkin(3);
  dc->AddSkin(3);
  EXPECT_TRUE(dc->HasSkin(3));
  // The first two entries are the doubled skin 0 of a new record. AddSkin appends without looking
  // for the id, so duplicates are normal and readers of the list must put up with them.
  EXPECT_EQ(dc->gameData.skinList, (std::vector<int>{0, 0, 3, 3}));
  EXPECT_NE(ReadFile(DataFile()).find("\"skinList\":[0,0,3,3]"), std::string::npos);
}

TEST_F(DataControllerTest, UnreadableRecordIsMovedAside) {
  // Cut off inside the list. The returning player's flag is set, so there is no wipe and the load
  // itself meets the damage.
  const std::string broken = R"({"coin":12,"skinList":[0,)";
  WriteFile(DataFile(), broken);
  DataController* dc = CreateStarted();
  EXPECT_EQ(ReadFile(dataDir_ / "data.dat.bad"), broken);
  EXPECT_EQ(ReadFile(DataFile()), kFirstRunFile);
  EXPECT_EQ(dc->Coin(), 0);
  EXPECT_EQ(dc->currentLevel, 1);
  // The log shows the course of the load: a file was found, reading it raised one exception, and a
  // new record was made.
  EXPECT_TRUE(Logged("Load Data đã có"));
  EXPECT_EQ(std::count_if(logs_.begin(), logs_.end(), [](const std::string& l) { return l.rfind("System.Exception :", 0) == 0; }), 1);
  EXPECT_TRUE(Logged("Chưa có data , tạo data mới"));
}

TEST_F(DataControllerTest, WrongFieldTypeCountsAsUnreadable) {
  // Valid JSON, but the coins are text. One field of the wrong type condemns the whole record; it
  // is not kept with a default in that place.
  WriteFile(DataFile(), R"({"coin":"lots"})");
  DataController* dc = CreateStarted();
  EXPECT_TRUE(fs::exists(dataDir_ / "data.dat.bad"));
  EXPECT_EQ(dc->Coin(), 0);
}

TEST_F(DataControllerTest, ClearDataRemovesEverything) {
  DataController* dc = CreateStarted();
  WriteFile(dataDir_ / "ads_data.dat", "x");
  // Not one of the game's own data files, so clearing must leave it alone.
  WriteFile(dataDir_ / "other.dat", "kept");
  plat::Prefs::SetInt("some", 1);
  dc->ClearData();
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_FALSE(fs::exists(dataDir_ / "ads_data.dat"));
  EXPECT_TRUE(fs::exists(dataDir_ / "other.dat"));
  EXPECT_FALSE(plat::Prefs::HasKey("some"));
  // The flag goes too, and with the record gone as well the next start is a first run.
  EXPECT_FALSE(plat::Prefs::HasKey("first_open_game"));
  dc->ClearData();  // nothing left to delete is fine
}

TEST_F(DataControllerTest, SecondControllerDestroysItself) {
  DataController* first = Create();
  plat::GameObject* other = plat::GameObject::Create("Duplicate");
  // Unlike the second banner, which removes only its component, a second data controller takes its
  // whole object with it.
  other->AddComponent<DataController>();
  EXPECT_EQ(DataController::Instance, first);
  // The object is looked up by name only after some frames, which gives its destruction time to
  // finish.
  Run(0.1);
  EXPECT_EQ(plat::GameObject::Find("Duplicate"), nullptr);
  EXPECT_NE(plat::GameObject::Find("GameSystems"), nullptr);
}

TEST_F(DataControllerTest, CanShowCollapseAds) {
  DataController* dc = CreateStarted();
  // Without a classification there is no limit to compare with, and the answer is no.
  EXPECT_FALSE(dc->CanShowCollapseAds()) << "no classification yet";
  auto* classify = plat::GameObject::Create("Classify")->AddComponent<game::PlayerClassifyController>();
  // The data is set by hand, so the result depends only on the two numbers below and not on a
  // classification being loaded.
  classify->playerClassifyData = std::make_shared<game::PlayerClassifyData>();
  classify->playerClassifyData->LevelBannerAds = 3;
  // The level has to be above the limit: 3 against 3 is refused, 4 against 3 is allowed. This is
  // the same strict gate the collapsible banner tests rely on.
  dc->gameData.maxLevelUnlock = 3;
  EXPECT_FALSE(dc->CanShowCollapseAds());
  dc->gameData.maxLevelUnlock = 4;
  EXPECT_TRUE(dc->CanShowCollapseAds());
}

}  // namespace
