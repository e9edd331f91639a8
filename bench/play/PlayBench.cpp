// The cost of gameplay frames: one frame of a busy level, and a whole level played headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/data/DataController.h"
#include "game/data/LevelConfig.h"
#include "game/play/LevelPlayDriver.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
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

// Five towers of six full floors: 120 objects, every one with a body and a label.
std::string BusyLevel() {
  std::string towers;
  for (int t = 0; t < 5; ++t) {
    std::string floors;
    for (int f = 0; f < 6; ++f) {
      std::string objects;
      for (int i = 0; i < 4; ++i)
        objects += std::string(i ? "," : "") + R"({"typeObject":"e_)" + std::to_string((f + i) % 8) + R"(","point":)" +
                   std::to_string(1000 * (t + 1) + f * 10 + i) + "}";
      floors += std::string(f ? "," : "") + R"({"data":[)" + objects + "]}";
    }
    towers += std::string(t ? "," : "") + R"({"listBlock":[)" + floors + "]}";
  }
  return R"({"listLevelData":[{"level":500,"typeLevel":2,"pointStart":5,"listTower":[)" + towers + "]}]}";
}

void BM_BusyLevelFrame(benchmark::State& state) {
  Boot();
  game::DataController::Instance->levelConfig =
      std::make_shared<game::LevelConfig>(plat::json::FromJson<game::LevelConfig>(BusyLevel()));
  game::DataController::Instance->currentLevel = 500;
  plat::SceneManager::LoadScene(game::MainGameScene::kName);
  plat::HeadlessRunner runner(1.0 / 60);
  runner.RunSeconds(3);  // built, opening move over
  for (auto _ : state) runner.RunFrames(1);
  state.counters["objects"] = static_cast<double>(plat::Engine::Get().objectCount());
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// A shipped level with many moves, from the scene load to the win message.
void BM_WholeLevelHeadless(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Boot();
  auto config = spire::levels::LevelJson::ParseConfig(plat::Resources::LoadText("Level_Config").value_or("{}"));
  std::string plan;
  for (const auto& l : config.listLevelData)
    if (l.level == level) plan = spire::levels::Move::JoinPlan(spire::levels::LevelSolver::Solve(l).plan);
  auto moves = game::LevelPlayDriver::ParsePlan(plan).value_or(std::vector<game::LevelPlayDriver::Move>{});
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
