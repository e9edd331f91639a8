/*
 * Checks the key-value store kept in "prefs.json" under the DataFolder root. Values are loaded on
 * first access, changed in memory, and written by Save or FlushIfDirty. Reload forgets the memory,
 * which lets a test act as a new process. A change of root also switches the store to the other
 * folder's file. The tests cover kinds, failed writes, damaged files and leftovers.
 */
#include "platform/system/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    DataFolder::SetRoot(dir.path());
    // Comes after SetRoot, so that the next access loads from this test's folder and not from
    // values held earlier.
    Prefs::Reload();
  }
  void TearDown() override { Prefs::Reload(); }
  std::string File() const { return dir.str() + "prefs.json"; }
  test::TempDir dir;
};

TEST_F(PrefsTest, RoundTripKeepsKindsAcrossRestart) {
  Prefs::SetInt("first_open_game", 1);
  Prefs::SetFloat("volume", 0.7f);
  // A float without a fraction must not come back as an int.
  Prefs::SetFloat("whole", 2.0f);
  Prefs::SetString("name", "Người chơi");
  Prefs::Save();
  Prefs::Reload();  // as a new process would
  EXPECT_EQ(Prefs::GetInt("first_open_game"), 1);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.7f);
  EXPECT_EQ(Prefs::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Prefs::GetString("name"), "Người chơi");
  // Another kind than stored gives the default.
  EXPECT_EQ(Prefs::GetInt("whole", -1), -1);
  // The stored int 1 is not converted to a float; the kinds must match exactly.
  EXPECT_EQ(Prefs::GetFloat("first_open_game", -1), -1);
  EXPECT_EQ(Prefs::GetString("first_open_game", "d"), "d");
  auto j = json::Parse(DataFolder::ReadAllText(File()));
  EXPECT_TRUE(j["whole"].is_number_float());
  EXPECT_EQ(j["volume"].dump(), "0.7");
}

TEST_F(PrefsTest, ChangesOfARemovedFolderAreNotWrittenThere) {
  const std::filesystem::path gone = dir.path() / "gone";
  std::filesystem::create_directories(gone);
  DataFolder::SetRoot(gone);
  Prefs::SetInt("a", 1);  // unsaved
  std::filesystem::remove_all(gone);
  DataFolder::SetRoot(dir.path());
  // This access notices the new root. The pending change is dropped, because writing it would
  // create the removed folder again.
  EXPECT_EQ(Prefs::GetInt("a", 0), 0);
  EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(PrefsTest, HasDeleteAndDeleteAll) {
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("max_level_unlock", 1), 1);
  Prefs::SetInt("a", 1);
  Prefs::SetString("b", "x");
  EXPECT_TRUE(Prefs::HasKey("a"));
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::DeleteAll();
  Prefs::Save();
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, FlushIfDirtyWritesOnlyAfterAChange) {
  Prefs::FlushIfDirty();
  EXPECT_FALSE(DataFolder::Exists(File()));
  Prefs::SetInt("k", 3);
  EXPECT_TRUE(Prefs::IsDirty());
  Prefs::FlushIfDirty();
  EXPECT_FALSE(Prefs::IsDirty());
  ASSERT_TRUE(DataFolder::Exists(File()));
  // With the file deleted, a write by the next flush would show as a new file.
  DataFolder::Delete(File());
  Prefs::SetInt("k", 3);  // same value: nothing changed
  Prefs::FlushIfDirty();
  EXPECT_FALSE(DataFolder::Exists(File()));
}

TEST_F(PrefsTest, SaveLeavesNoTempFilesBehind) {
  for (int i = 0; i < 5; ++i) {
    Prefs::SetInt("i", i);
    Prefs::Save();
  }
  EXPECT_EQ(DataFolder::List(dir.str()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FailedWriteKeepsValuesAndRetries) {
  // A folder where the file should be makes every write fail.
  std::filesystem::create_directories(dir.path() / "prefs.json" / "blocker");
  std::vector<std::string> errors;
  int id = Log::AddListener([&](LogLevel l, std::string_view t) {
    if (l == LogLevel::Error) errors.emplace_back(t);
  });
  Prefs::SetInt("k", 5);
  Prefs::FlushIfDirty();
  Prefs::FlushIfDirty();  // logged once, not every frame
  EXPECT_EQ(errors.size(), 1u);
  // The failed change stays pending, which is what lets a later flush try again.
  EXPECT_TRUE(Prefs::IsDirty());
  EXPECT_EQ(Prefs::GetInt("k"), 5);
  std::filesystem::remove_all(dir.path() / "prefs.json");
  // No value is set in between, so this write comes purely from the retry.
  Prefs::FlushIfDirty();
  EXPECT_FALSE(Prefs::IsDirty());
  Log::RemoveListener(id);
  // Forces a read from disk, proving that the retry stored the 5.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("k"), 5);
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndLogged) {
  // A truncated object, valid JSON that is not an object, and bytes that are not UTF-8.
  for (const char* bad : {"{\"a\": 1", "[1,2,3]", "\xff\xfe garbage"}) {
    // Drops the values of the previous round, so that the next access reads the file written
    // below.
    Prefs::Reload();
    { std::ofstream(File(), std::ios::binary) << bad; }
    std::vector<std::string> warnings;
    int id = Log::AddListener([&](LogLevel l, std::string_view t) {
      if (l == LogLevel::Warning) warnings.emplace_back(t);
    });
    // This first access triggers the load, so the listener had to be added before it. The key "a"
    // of the truncated text is not salvaged.
    EXPECT_FALSE(Prefs::HasKey("a")) << bad;
    Log::RemoveListener(id);
    ASSERT_EQ(warnings.size(), 1u) << bad;
    EXPECT_NE(warnings[0].find("prefs.json"), std::string::npos);
    EXPECT_TRUE(DataFolder::Exists(File() + ".corrupt"));
    // The damaged bytes are kept as they were. From the second round on, the copy of the round
    // before must have been replaced.
    EXPECT_EQ(DataFolder::ReadAllText(File() + ".corrupt"), bad);
    Prefs::SetInt("a", 2);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 2) << bad;
    DataFolder::Delete(File());
  }
}

TEST_F(PrefsTest, LoadRemovesATemporaryLeftByAKilledSave) {
  const std::string stale =
      File() + ".tmp-" + std::to_string(std::stol(DataFolder::ReadAllText("/proc/sys/kernel/pid_max"))) + "-3";
  { std::ofstream(stale) << "{\"k\": "; }
  { std::ofstream(File()) << "{\"k\": 4}"; }
  // The first access loads the file and also clears the leftover, whose process id belongs to no
  // process.
  EXPECT_EQ(Prefs::GetInt("k"), 4);
  EXPECT_FALSE(DataFolder::Exists(stale));
}

TEST_F(PrefsTest, NewDataFolderMeansOtherPrefs) {
  Prefs::SetInt("k", 1);
  test::TempDir other;
  DataFolder::SetRoot(other.path());
  // The first access after the switch saves the pending value to the old folder and then loads the
  // new one.
  EXPECT_FALSE(Prefs::HasKey("k"));  // the pending change went to the first folder's file
  // Going back before the other folder is destroyed also leaves TearDown with a root that exists.
  DataFolder::SetRoot(dir.path());
  EXPECT_EQ(Prefs::GetInt("k"), 1);
}

}  // namespace
}  // namespace plat
