// Costs the frame loop and the save paths pay: engine JSON of a player-file-sized record,
// the end-of-frame prefs flush when nothing changed, and one atomic (fsync'd) file write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace bench {

// The default member values are the sample data: both JSON benchmarks and the file-write benchmark
// use a default-constructed Player, so changing a value or the length of skinList changes what all
// three measure.
struct Player {
  double SaveTime = 0;
  int maxLevelUnlock = 57;
  int currentSkin = 3;
  int coin = 12345;
  bool isSound = true;
  bool isMusic = false;
  std::string currentLanguage = "Vietnamese";
  std::vector<int> skinList{0, 0, 1, 2, 3, 5, 8, 13, 21};
};
PLAT_JSON_DECLARE(Player)
PLAT_JSON_RECORD(Player, SaveTime, maxLevelUnlock, currentSkin, coin, isSound, isMusic, currentLanguage, skinList)

std::filesystem::path Scratch() {
  // The folder name is fixed and nothing here empties it, so files from an earlier run may still
  // be there. The data root has to be set before the preferences or the file writer are used, so
  // their output lands in the temp directory.
  auto p = std::filesystem::temp_directory_path() / "plat-bench-system";
  std::filesystem::create_directories(p);
  plat::DataFolder::SetRoot(p);
  plat::Log::SetConsole(false);
  return p;
}

void BM_PlayerToJson(benchmark::State& state) {
  Player p;
  for (auto _ : state) benchmark::DoNotOptimize(plat::json::ToJson(p));
}
BENCHMARK(BM_PlayerToJson);

void BM_PlayerFromJson(benchmark::State& state) {
  // The text is made outside the loop, so only parsing is timed.
  std::string text = plat::json::ToJson(Player{});
  for (auto _ : state) benchmark::DoNotOptimize(plat::json::FromJson<Player>(text));
}
BENCHMARK(BM_PlayerFromJson);

void BM_PrefsFlushClean(benchmark::State& state) {
  Scratch();
  plat::Prefs::SetInt("first_open_game", 1);
  // Saving first leaves no pending change, so the loop times the flush with nothing to write.
  plat::Prefs::Save();
  for (auto _ : state) plat::Prefs::FlushIfDirty();
}
BENCHMARK(BM_PrefsFlushClean);

void BM_AtomicWritePlayerFile(benchmark::State& state) {
  auto dir = Scratch();
  std::string text = plat::json::ToJson(Player{});
  std::string path = (dir / "data.dat").string();
  // Each pass writes the same path, so from the second one on an existing file is replaced.
  for (auto _ : state) plat::DataFolder::WriteAllText(path, text);
}
BENCHMARK(BM_AtomicWritePlayerFile)->Unit(benchmark::kMicrosecond);

}  // namespace bench
