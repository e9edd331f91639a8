#include "app/spire-siege/GameApp.h"

#include <iostream>
#include <memory>

#include "app/spire-siege/TraceWriter.h"
#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"

namespace app {

int GameApp::Run() {
  // Every given option is readable by the other layers through Settings.
  for (const auto& [name, value] : options_.values()) plat::Settings::Set(name, value);
  if (auto dir = options_.Text("data-dir")) plat::DataFolder::SetRoot(*dir);
  if (auto dir = options_.Text("resources")) plat::Resources::SetRoot(*dir);

  std::unique_ptr<TraceWriter> trace;
  if (options_.Has("trace")) trace = std::make_unique<TraceWriter>(std::cout);

  plat::Engine& engine = plat::Engine::Get();
  engine.SetErrorHandler([](std::string_view message) { plat::Log::Error(message); });
  const int pollHook = engine.AddPreFrameHook([] { plat::HttpClient::Main().Poll(); });
  const int flushHook = engine.AddPostFrameHook([] { plat::Prefs::FlushIfDirty(); });

  // The long-lived components ride on one persistent root object of the boot scene; the bus
  // comes first so that it exists before anything subscribes.
  TraceWriter* traceRaw = trace.get();
  plat::SceneManager::Register(BOOT_SCENE, [traceRaw](plat::Scene&) {
    plat::GameObject* root = plat::GameObject::Create("GameSystems");
    auto* bus = root->AddComponent<game::MessageManager>();
    if (traceRaw != nullptr) traceRaw->Watch(*bus);
    root->AddComponent<game::DataController>();
  });
  plat::SceneManager::LoadScene(BOOT_SCENE);

  if (!options_.Has("headless")) {
    plat::Log::Warning("This build has no window front end; running headless");
  }
  plat::HeadlessRunner runner(1.0 / 60.0);
  if (auto frames = options_.Int("frames")) {
    runner.RunFrames(static_cast<int>(*frames));
  } else {
    runner.RunSeconds(options_.Number("seconds").value_or(DEFAULT_SECONDS));
  }

  engine.Quit();
  plat::HttpClient::Main().Shutdown();
  plat::Prefs::FlushIfDirty();
  engine.RemoveHook(flushHook);
  engine.RemoveHook(pollHook);
  trace.reset();
  return 0;
}

}  // namespace app
