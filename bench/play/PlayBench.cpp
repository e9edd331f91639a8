// The cost of gameplay frames: one frame of a busy level in play, and a whole level played headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "game/play/LevelPlayDriver.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"

namespace {

// The long-lived components over a fresh data folder; the tables are loaded after a second.
void Boot() {
  plat::Log::SetConsole(false);
  plat::Engine::Get().Reset();
  plat::Resources::SetRoot(SPIRE_BENCH_RESOURCES);
  auto dir = std::filesystem::temp_directory_path() / "spire_bench_play";
  std::filesystem::remove_all(dir);
  plat::DataFolder::SetRoot(dir);
  plat::GameObject* boot = plat::GameObject::Create("Boot");
  boot->AddComponent<game::MessageManager>();
  boot->AddComponent<game::DataController>();
  plat::HeadlessRunner(1.0 / 60).RunSeconds(1.1);
  game::MainGameScene::Register();
}

// The solver's winning plan for a shipped level.
std::vector<game::LevelPlayDriver::Move> PlanFor(int level) {
  auto config = spire::levels::LevelJson::ParseConfig(plat::Resources::LoadText("Level_Config").value_or("{}"));
  std::string plan;
  for (const auto& l : config.listLevelData)
    if (l.level == level) plan = spire::levels::Move::JoinPlan(spire::levels::LevelSolver::Solve(l).plan);
  return game::LevelPlayDriver::ParsePlan(plan).value_or(std::vector<game::LevelPlayDriver::Move>{});
}

// One frame of level 200 in play, the bot making the solver's moves: the hero walks and fights,
// skeletons animate, floors fall and the frame zooms. Each iteration is the next frame of the
// level; when it is decided it is played again (untimed: the load and the opening second, where
// nothing moves yet). Reports the median and the 99th percentile of the frames timed.
void BM_BusyLevelFrame(benchmark::State& state) {
  Boot();
  const auto moves = PlanFor(200);
  plat::HeadlessRunner runner(1.0 / 60);
  std::unique_ptr<game::LevelPlayDriver> driver;
  auto restart = [&] {
    driver.reset();
    driver = std::make_unique<game::LevelPlayDriver>(moves);
    driver->Begin(200);
    runner.RunSeconds(1);
  };
  restart();
  std::vector<double> micros;
  for (auto _ : state) {
    if (driver->finished()) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    runner.RunFrames(1);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
    state.SetIterationTime(spent.count());
    micros.push_back(spent.count() * 1e6);
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[size_t(q * double(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["objects"] = static_cast<double>(plat::Engine::Get().objectCount());
  driver.reset();
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_BusyLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A shipped level with many moves, from the scene load to the win message.
void BM_WholeLevelHeadless(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Boot();
  const auto moves = PlanFor(level);
  game::LevelPlayDriver::Outcome last;
  for (auto _ : state) {
    game::LevelPlayDriver driver(moves);
    last = driver.Play(level, 600);
  }
  state.counters["won"] = last.won ? 1 : 0;
  state.counters["game_s"] = last.gameSeconds;
  state.counters["frames"] = static_cast<double>(last.frames);
  state.counters["moves"] = last.movesMade;
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
