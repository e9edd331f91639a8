// The level screen as a new player first sees it (level 1 with its HUD, drawn by the game's own
// scenes) through the software renderer at the default 540x960 window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "game/ui/GamePlayUIController.h"
#include "game/ui/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace {

// A fresh data folder: the splash sends a first-time player straight into level 1.
bool EnterFirstLevel(plat::HeadlessRunner& runner) {
  plat::Log::SetConsole(false);
  plat::Engine::Get().Reset();
  plat::Screen::SetResolution(plat::Screen::kReferenceWidth, plat::Screen::kReferenceHeight);
  plat::Resources::SetRoot(SPIRE_BENCH_RESOURCES);
  const auto dir = std::filesystem::temp_directory_path() / "spire_bench_ui";
  std::filesystem::remove_all(dir);
  plat::DataFolder::SetRoot(dir);
  game::Scenes::Register();
  plat::SceneManager::LoadScene("Splash");
  if (!runner.RunUntil([] { return plat::GameObject::FindObjectOfType<game::GamePlayUIController>() != nullptr; }, 20))
    return false;
  runner.RunSeconds(2);  // the level built and its opening tween over
  return true;
}

void BM_LevelScreenRender(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  plat::HeadlessRunner runner(1.0 / 60);
  if (!EnterFirstLevel(runner)) {
    state.SkipWithError("the level screen did not open");
    return;
  }
  auto renderer = plat::Renderer::CreateSoftware(540, 960);
  renderer->Render();  // textures and texts made once, as after a screen's first frame
  for (auto _ : state) renderer->Render();
  state.counters["draws"] = static_cast<double>(renderer->lastDrawCount());
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_LevelScreenRender)->Unit(benchmark::kMillisecond);

// The same with the frame's update in front of it: what one frame at 60 fps has to fit in.
void BM_LevelScreenFrame(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  plat::HeadlessRunner runner(1.0 / 60);
  if (!EnterFirstLevel(runner)) {
    state.SkipWithError("the level screen did not open");
    return;
  }
  auto renderer = plat::Renderer::CreateSoftware(540, 960);
  renderer->Render();
  for (auto _ : state) {
    runner.RunFrames(1);
    renderer->Render();
  }
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_LevelScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
