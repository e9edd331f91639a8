/*
 * Drives the three duration trackers through their static calls and their load, pause and quit
 * handlers while the runner moves engine time. The tests fix how seconds are rounded and clamped,
 * how the level tracker with its single key differs from the task tracker with several, and what
 * the JSON save files hold: keys mapped to whole seconds. Each tracker is a singleton, so
 * ResetInstance followed by OnLoadGame stands for a new run. Tests that need an exact stored value
 * write it into the tracker's map and clear the start times.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/system/DataFolder.h"
#include "sdk/analytics/ORQLevelDuration.h"
#include "sdk/analytics/ORQTaskQuestDuration.h"
#include "sdk/analytics/ORQTimePlay.h"

namespace orq::test {

class DurationTrackerTest : public SdkTestEnvironment {
 protected:
  // Joins folder and name directly, so the folder path must end in a separator. A missing or
  // malformed file makes parse throw, which fails the test.
  nlohmann::json ReadFile(const char* name) {
    return nlohmann::json::parse(plat::DataFolder::ReadAllText(plat::DataFolder::PersistentDataPath() + name));
  }
};

TEST_F(DurationTrackerTest, LevelDurationRoundsToWholeSeconds) {
  ORQLevelDuration::StartLevel(3);
  runner.RunSeconds(10.5);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(3), 10);  // 10.5 -> even neighbour
  // Reading neither stops the clock nor stores the rounded value: the next reading is 10.5 + 1.0 =
  // 11.5, not 10 + 1.
  runner.RunSeconds(1.0);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(3), 12);  // 11.5 -> 12
}

TEST_F(DurationTrackerTest, HalvesRoundToTheEvenNeighbour) {
  auto& tracker = ORQLevelDuration::GetInstance();
  for (auto [stored, expected] : {std::pair{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {7.0f, 7}}) {
    tracker.duration[1] = stored;
    // A key with a start time has its running time added. With none, GetDuration rounds the stored
    // value alone.
    tracker.dictStartTime.clear();
    EXPECT_EQ(tracker.GetDuration(1), expected) << stored;
  }
}

// Starting level 4 discards the 2 s of level 3, which then reads 0 like a key that was never
// started. The task tracker below keeps both.
TEST_F(DurationTrackerTest, SingleKeyStartForgetsTheOtherLevel) {
  ORQLevelDuration::StartLevel(3);
  runner.RunSeconds(2);
  ORQLevelDuration::StartLevel(4);
  runner.RunSeconds(1);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(3), 0);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(4), 1);
}

TEST_F(DurationTrackerTest, MultipleKeyTasksRunSideBySide) {
  ORQTaskQuestDuration::StartTask("a");
  runner.RunSeconds(5);
  ORQTaskQuestDuration::StartTask("b");
  runner.RunSeconds(3);
  EXPECT_EQ(ORQTaskQuestDuration::GetTaskDuration("a"), 8);
  EXPECT_EQ(ORQTaskQuestDuration::GetTaskDuration("b"), 3);
  ORQTaskQuestDuration::RemoveTask("a");
  EXPECT_EQ(ORQTaskQuestDuration::GetTaskDuration("a"), 0);
}

// 30.4 s is saved as 30. The 100 s between pause and resume are left out, so 5 more seconds give
// 35; counting the pause would give 135.
TEST_F(DurationTrackerTest, PauseStoresWholeSecondsAndResumeContinues) {
  ORQLevelDuration::StartLevel(12);
  runner.RunSeconds(30.4);
  ORQLevelDuration::GetInstance().OnPause(true);
  EXPECT_EQ(ReadFile(ORQLevelDuration::FILE_NAME), nlohmann::json::parse(R"({"12":30})"));
  runner.RunSeconds(100);  // stopped clocks do not count
  ORQLevelDuration::GetInstance().OnPause(false);
  runner.RunSeconds(5);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(12), 35);
}

TEST_F(DurationTrackerTest, QuitAndRelaunchContinuesFromTheSavedSeconds) {
  ORQTaskQuestDuration::StartTask("quest");
  runner.RunSeconds(20.2);
  ORQTaskQuestDuration::GetInstance().OnQuit();
  // Drops the times in memory, so the result can come from the file alone: 20.2 s saved as 20,
  // plus 7, is 27. Loading also sets the task running again without a StartTask.
  ORQTaskQuestDuration::ResetInstance();  // a new run
  ORQTaskQuestDuration::GetInstance().OnLoadGame();
  runner.RunSeconds(7);
  EXPECT_EQ(ORQTaskQuestDuration::GetTaskDuration("quest"), 27);
}

TEST_F(DurationTrackerTest, UnreadableFileIsReportedAndReplacedAtNextSave) {
  const std::string path = plat::DataFolder::PersistentDataPath() + ORQLevelDuration::FILE_NAME;
  // Four kinds of damage: text that is no JSON, a key that is no integer, a value that is no
  // number, and an array in place of an object.
  for (const char* bad : {"not json", R"({"x":1})", R"({"1":"a"})", "[1,2]"}) {
    plat::DataFolder::WriteAllText(path, bad);
    ORQLevelDuration::ResetInstance();
    ORQLevelDuration::GetInstance().OnLoadGame();
    EXPECT_TRUE(LogContains("ORQDuration GetDataFromFile: ")) << bad;
    EXPECT_TRUE(ORQLevelDuration::GetInstance().keys.empty()) << bad;
  }
  ORQLevelDuration::StartLevel(2);
  ORQLevelDuration::GetInstance().SaveAllData();
  // Saved in the moment of starting, hence 0 seconds. The array left by the loop is gone.
  EXPECT_EQ(ReadFile(ORQLevelDuration::FILE_NAME), nlohmann::json::parse(R"({"2":0})"));
}

// One bad member does not cost the others: it is skipped with the error line. A duration must be
// seconds in [0, 2^31) to fit the int32 the trackers hand out.
TEST_F(DurationTrackerTest, BadMembersAreSkippedAndTheRestLoad) {
  const std::string path = plat::DataFolder::PersistentDataPath() + ORQLevelDuration::FILE_NAME;
  // Only 1, 3 and 8 are kept. Seconds are held as float, where 2147483647 rounds up to 2147483648
  // = 2^31 and falls outside the range; 2147483520 is the largest float below it. Key 99999999999
  // does not fit an int32.
  plat::DataFolder::WriteAllText(path, R"({"1":5,"x":3,"2":"a","3":7,"4":2147483648,"5":2147483647,"6":1e300,)"
                                       R"("7":-1,"8":2147483520,"99999999999":1,"9":null})");
  ORQLevelDuration::GetInstance().OnLoadGame();
  auto& tracker = ORQLevelDuration::GetInstance();
  EXPECT_EQ(tracker.keys, (std::vector<int32_t>{1, 3, 8}));
  EXPECT_TRUE(LogContains("ORQDuration GetDataFromFile: "));
  runner.RunSeconds(2);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(1), 7);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(3), 9);
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(4), 0);

  plat::DataFolder::WriteAllText(plat::DataFolder::PersistentDataPath() + ORQTaskQuestDuration::FILE_NAME,
                                 R"({"quest":4,"bad":[1],"":2})");
  ORQTaskQuestDuration::GetInstance().OnLoadGame();
  // The order is that of the file; sorted keys would put the empty one first. An empty name is a
  // valid task key, while "bad" is skipped for its array.
  EXPECT_EQ(ORQTaskQuestDuration::GetInstance().keys, (std::vector<std::string>{"quest", ""}));
}

// Durations beyond int32 are clamped, never converted out of range.
TEST_F(DurationTrackerTest, DurationBeyondInt32IsClamped) {
  auto& tracker = ORQLevelDuration::GetInstance();
  // 2147483520 passes unchanged, 2^31 and 3e38 stop at INT32_MAX and -3e38 at INT32_MIN. In C++
  // converting a float outside the integer's range is undefined, so the clamp must come first.
  for (auto [stored, expected] : {std::pair{2147483520.0f, 2147483520}, {2147483648.0f, INT32_MAX},
                                  {3e38f, INT32_MAX}, {-3e38f, INT32_MIN}}) {
    tracker.duration[1] = stored;
    tracker.dictStartTime.clear();
    EXPECT_EQ(tracker.GetDuration(1), expected) << stored;
  }
}

TEST_F(DurationTrackerTest, LoadRemovesStaleTemporaries) {
  // The temporary's name carries a process id. Linux gives out ids below pid_max, so this one
  // belongs to no running process and the file counts as left behind. stol stops at the newline
  // that ends the kernel's file.
  const std::string stale = plat::DataFolder::PersistentDataPath() + ORQTimePlay::FILE_NAME + ".tmp-" +
                            std::to_string(std::stol(plat::DataFolder::ReadAllText("/proc/sys/kernel/pid_max"))) + "-0";
  plat::DataFolder::WriteAllText(stale, "{");
  ORQTimePlay::GetInstance().OnLoadGame();
  EXPECT_FALSE(plat::DataFolder::Exists(stale));
}

TEST_F(DurationTrackerTest, LoadedKeysRunFromTheMomentTheyAreLoaded) {
  plat::DataFolder::WriteAllText(plat::DataFolder::PersistentDataPath() + ORQTimePlay::FILE_NAME,
                                 R"({"time_play":50})");
  ORQTimePlay::GetInstance().OnLoadGame();
  runner.RunSeconds(4);
  EXPECT_EQ(ORQTimePlay::GetDuration(), 54);
  // Throws away the loaded 50 s as well as the 4 s run since, so 2 s later the tracker reads 2 and
  // not 56.
  ORQTimePlay::Restart();
  runner.RunSeconds(2);
  EXPECT_EQ(ORQTimePlay::GetDuration(), 2);
}

}  // namespace orq::test
