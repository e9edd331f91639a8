// The three duration tracker files: the input is loaded as each of "orq_level_duration.dat",
// "orq_task_duration.dat" and "orq_time_play.dat". Every loaded duration reads as a whole number
// of seconds in range, and a save followed by a load gives the same keys and durations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "sdk/analytics/ORQLevelDuration.h"
#include "sdk/analytics/ORQTaskQuestDuration.h"
#include "sdk/analytics/ORQTimePlay.h"
#include "tests/fuzz/FuzzWorkDir.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;

template <class Tracker>
void Exercise(std::string_view input) {
  {
    std::ofstream out(workDir / Tracker::FILE_NAME, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  Tracker::ResetInstance();
  auto& tracker = static_cast<typename Tracker::ORQDuration&>(Tracker::GetInstance());
  tracker.OnLoadGame();
  std::vector<int32_t> seconds;
  for (const auto& key : tracker.keys) {
    const int32_t s = tracker.GetDuration(key);
    fuzz::Check(s >= 0);
    seconds.push_back(s);
  }
  const auto keys = tracker.keys;
  tracker.OnQuit();
  Tracker::ResetInstance();
  auto& reloaded = static_cast<typename Tracker::ORQDuration&>(Tracker::GetInstance());
  reloaded.OnLoadGame();
  fuzz::Check(reloaded.keys == keys);
  for (size_t i = 0; i < keys.size(); ++i) fuzz::Check(reloaded.GetDuration(keys[i]) == seconds[i]);
  Tracker::ResetInstance();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  workDir = fuzz::WorkDir("tracker");
  plat::DataFolder::SetRoot(workDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Exercise<orq::ORQLevelDuration>(input);
  Exercise<orq::ORQTaskQuestDuration>(input);
  Exercise<orq::ORQTimePlay>(input);
  return 0;
}
