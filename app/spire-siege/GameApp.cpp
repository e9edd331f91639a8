#include "app/spire-siege/GameApp.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/spire-siege/InputScript.h"
#include "app/spire-siege/OrqSettings.h"
#include "app/spire-siege/ScriptedPlay.h"
#include "app/spire-siege/TraceWriter.h"
#include "game/data/DataController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdsController.h"
#include "game/ads/CollapsibleBanner.h"
#include "game/ads/MediationAdsController.h"
#include "game/play/MessageManager.h"
#include "game/ui/Scenes.h"
#include "game/services/CloudServiceController.h"
#include "game/services/NotificationController.h"
#include "game/services/ORQCustom.h"
#include "game/services/PlayerClassifyController.h"
#include "game/services/PushNotificationController.h"
#include "platform/engine/Engine.h"
#include "platform/adviews/AdOverlay.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/standins/AppStateWatcher.h"
#include "platform/standins/LocalNotificationManager.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"
#include "sdk/core/ORQCore.h"

namespace app {

GameApp::GameApp(const AppOptions& options) : options_(options) {}
GameApp::~GameApp() = default;

// The ads manager with its provider as a child, the cloud bridge, classification, notifications
// and the SDK bootstrap; all of them survive scene loads.
void GameApp::AddServiceComponents(plat::GameObject* root, bool cloudTestMode) {
  root->AddComponent<plat::AppStateWatcher>();
  root->AddComponent<game::CloudServiceController>()->isTestMode = cloudTestMode;
  root->AddComponent<game::PlayerClassifyController>();
  root->AddComponent<game::NotificationController>();  // its pop-up templates come with the scenes
  // The SDK component wakes before its bootstrap, which logs in itself.
  if (!plat::Settings::Get("orq.autoLogin")) plat::Settings::Set("orq.autoLogin", "false");
  root->AddComponent<orq::ORQCore>();
  root->AddComponent<game::ORQCustom>();

  plat::GameObject* adsRoot = plat::GameObject::Create("AdsManager");
  plat::GameObject::Create("Mediation", adsRoot->transform())->AddComponent<game::MediationAdsController>();
  adsRoot->AddComponent<game::AdsManager>();
  adsRoot->AddComponent<game::AppOpenAdsController>();
  adsRoot->AddComponent<game::CollapsibleBanner>();

  plat::GameObject* push = plat::GameObject::Create("Notifications");
  push->AddComponent<plat::LocalNotificationManager>();
  push->AddComponent<game::PushNotificationController>();
  plat::DontDestroyOnLoad(push);
}

int GameApp::Run() {
  // A scripted run is checked before anything starts, so a bad plan or table is a usage error.
  std::optional<ScriptedPlay::Setup> script;
  if (ScriptedPlay::Wanted(options_)) {
    std::string error;
    script = ScriptedPlay::FromOptions(options_, error);
    if (!script) {
      std::cerr << "spire-siege: " << error << "\nTry spire-siege --help.\n";
      return 2;
    }
  }
  // Every given option is readable by the other layers through Settings.
  for (const auto& [name, value] : options_.values()) plat::Settings::Set(name, value);
  if (auto dir = options_.Text("data-dir")) plat::DataFolder::SetRoot(*dir);
  if (auto dir = options_.Text("resources")) plat::Resources::SetRoot(*dir);
  if (std::string error; !OrqSettings::Apply(options_, error)) {
    std::cerr << "spire-siege: " << error << "\n";
    return 2;
  }
  if (auto file = options_.Text("standins")) plat::StandinSettings::LoadFile(*file);

  std::unique_ptr<TraceWriter> trace;
  if (options_.Has("trace")) trace = std::make_unique<TraceWriter>(std::cout);

  plat::Engine& engine = plat::Engine::Get();
  engine.SetErrorHandler([](std::string_view message) { plat::Log::Error(message); });
  const int pollHook = engine.AddPreFrameHook([] { plat::HttpClient::Main().Poll(); });
  const int flushHook = engine.AddPostFrameHook([] { plat::Prefs::FlushIfDirty(); });

  // The long-lived components ride on one persistent root object of the boot scene; the bus
  // comes first so that it exists before anything subscribes.
  TraceWriter* traceRaw = trace.get();
  // The screens' scenes; the boot scene's root also carries the loader and the audio.
  game::Scenes::Hooks hooks;
  hooks.longLived = [this, traceRaw](plat::GameObject* root) {
    if (traceRaw != nullptr) traceRaw->Watch(*root->GetComponent<game::MessageManager>());
    AddServiceComponents(root, options_.Has("cloud-test-mode"));
  };
  game::Scenes::Register(hooks);
  if (script) {
    // The same long-lived components, but no scene choice of the splash: the script picks the level.
    plat::SceneManager::Register(ScriptedPlay::kBootScene, [hooks](plat::Scene&) { game::Scenes::BuildSplash(hooks); });
    script_ = std::make_unique<ScriptedPlay>(std::move(*script), std::cout, traceRaw);
    script_->Start();
    plat::SceneManager::LoadScene(ScriptedPlay::kBootScene);
  } else {
    plat::SceneManager::LoadScene(BOOT_SCENE);
  }

  int code = 0;
  const bool headless = options_.Has("headless");
  if (headless && !options_.Has("screenshot") && !options_.Has("input-script")) {
    plat::HeadlessRunner runner(1.0 / 60.0);
    if (script_) {
      // The script ends the run (3 s after the last outcome, or at --seconds / --frames).
      runner.RunUntil([&engine] { return engine.quitRequested(); }, kScriptSafetySeconds);
    } else if (auto frames = options_.Int("frames")) {
      runner.RunFrames(static_cast<int>(*frames));
    } else {
      runner.RunSeconds(options_.Number("seconds").value_or(DEFAULT_SECONDS));
    }
  } else {
    code = RunFrontEnd(headless);
  }

  if (script_ && code == 0) code = script_->exitCode();
  engine.Quit();
  plat::HttpClient::Main().Shutdown();
  plat::Prefs::FlushIfDirty();
  engine.RemoveHook(flushHook);
  engine.RemoveHook(pollHook);
  script_.reset();
  trace.reset();
  return code;
}

// The window (or the offscreen picture for --headless --screenshot) through the front end.
int GameApp::RunFrontEnd(bool headless) {
  plat::FrontEndOptions fe;
  fe.headless = headless;
  fe.audio = !headless;
  if (auto size = options_.Text("window-size")) AppOptions::ParseWindowSize(*size, fe.width, fe.height);
  if (auto shot = options_.Text("screenshot")) fe.screenshotPath = *shot;
  if (script_) {
    // The script ends the run; a timed run (headless or --seconds) only needs a limit behind
    // it. The picture is taken before the quit empties the scenes.
    if (headless || options_.Has("seconds") || options_.Has("frames")) fe.seconds = kScriptSafetySeconds;
    fe.screenshotPath.clear();
  } else if (auto frames = options_.Int("frames")) {
    fe.frames = *frames;
  } else if (auto seconds = options_.Number("seconds")) {
    fe.seconds = *seconds;
  } else if (headless || !fe.screenshotPath.empty()) {
    fe.seconds = DEFAULT_SECONDS;
  }
  plat::FrontEnd frontEnd;
  bool shotFailed = false;
  if (script_) {
    script_->onEnd = [this, &frontEnd, &shotFailed] {
      if (auto shot = options_.Text("screenshot"); shot && frontEnd.isOpen()) shotFailed = !frontEnd.SaveScreenshot(*shot);
      plat::Engine::Get().Quit();
    };
  }
  if (!frontEnd.Open(fe)) {
    if (headless) return 1;
    // No display: the game still runs, headless, for the given or the default time.
    plat::Log::Warning("No window could be opened; running headless");
    fe.headless = true;
    fe.audio = false;
    if (!fe.frames && !fe.seconds) fe.seconds = script_ ? kScriptSafetySeconds : DEFAULT_SECONDS;
  }
  // Shown ads are drawn above the screens; without a player (headless pictures) the view
  // presses their close buttons itself.
  if (fe.headless && !plat::Settings::Get("ads-auto-close")) plat::Settings::Set("ads-auto-close", "1");
  plat::AdOverlay::Install(fe.title);
  // Timed pointer events and pictures (screen tests); a "quit" step or the window ends the run.
  std::optional<InputScript> input;
  if (auto path = options_.Text("input-script")) {
    std::string error;
    input = InputScript::Load(*path, error);
    if (!input) {
      std::cerr << "spire-siege: " << error << "\n";
      return 2;
    }
    if (fe.headless && !fe.frames && !options_.Has("seconds")) fe.seconds = kScriptSafetySeconds;
    input->Start([&frontEnd](const std::string& file) { return frontEnd.SaveScreenshot(file); },
                 options_.Text("frame-times").value_or(""));
  }
  const int code = frontEnd.Run(fe);
  if (input) {
    input->Stop();
    if (code == 0 && input->failed()) return 1;
  }
  return code == 0 && shotFailed ? 1 : code;
}

}  // namespace app
