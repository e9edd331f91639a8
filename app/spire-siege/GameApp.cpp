#include "app/spire-siege/GameApp.h"

#include <filesystem>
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
#include "game/data/PlayerClassifyController.h"
#include "game/play/MessageManager.h"
#include "game/ui/Scenes.h"
#include "game/services/CloudServiceController.h"
#include "game/services/NotificationController.h"
#include "game/services/ORQCustom.h"
#include "game/services/PushNotificationController.h"
#include "platform/engine/Engine.h"
#include "platform/adviews/AdOverlay.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/standins/AppStateWatcher.h"
#include "platform/standins/LocalNotificationManager.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/DataFolder.h"
#include "platform/system/FileReader.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"
#include "sdk/core/DomainHelper.h"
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

namespace {

int UsageError(const std::string& message) {
  std::cerr << "spire-siege: " << message << "\nTry spire-siege --help.\n";
  return 2;
}

}  // namespace

bool GameApp::ApplyOptions(std::string& error) {
  const FolderSettings& folders = options_.folders;
  if (auto dir = folders.resources; dir && !std::filesystem::is_directory(*dir)) {
    error = "option --resources: '" + *dir + "' is not a folder";
    return false;
  }
  if (auto backend = options_.sdk.backend) {
    std::string why;
    if (!orq::DomainHelper::NormalizeHost(*backend, &why)) {
      error = "option --orq-backend: " + why;
      return false;
    }
  }
  try {
    // Read here only to know that the SDK will be able to read it.
    if (auto ca = options_.sdk.caFile) plat::FileReader::ReadCapped(*ca);
  } catch (const std::exception& e) {
    error = std::string("option --orq-ca: ") + e.what();
    return false;
  }
  if (auto path = options_.run.inputScript) {
    std::string why;
    auto script = InputScript::Load(*path, why);
    if (!script) {
      error = "option --input-script: " + why;
      return false;
    }
    input_ = std::make_unique<InputScript>(std::move(*script));
  }
  if (auto dir = folders.dataDir) plat::DataFolder::SetRoot(*dir);
  if (auto dir = folders.resources) plat::Resources::SetRoot(*dir);
  if (options_.sdk.offline) plat::Network::ForceReachable(false);
  // The command line's ad keys first: the stand-in file fills only the ones it left empty.
  plat::StandinSettings::ads() = options_.standins.ads;
  try {
    if (auto file = options_.standins.file) plat::StandinSettings::LoadFile(*file);
  } catch (const std::exception& e) {
    error = std::string("option --standins: ") + e.what();
    return false;
  }
  return OrqSettings::Apply(options_.sdk, error);
}

int GameApp::Run() {
  // Every option value and file is checked, and the files are read, before anything starts:
  // a bad one is a usage error and nothing has run.
  std::optional<ScriptedPlay::Setup> script;
  std::string error;
  if (ScriptedPlay::Wanted(options_.script)) {
    script = ScriptedPlay::FromOptions(options_, error);
    if (!script) return UsageError(error);
  }
  if (!ApplyOptions(error)) return UsageError(error);

  std::unique_ptr<TraceWriter> trace;
  if (options_.run.trace) trace = std::make_unique<TraceWriter>(std::cout);

  plat::Engine& engine = plat::Engine::Get();
  engine.SetErrorHandler([](std::string_view message) { plat::Log::Error(message); });
  plat::FrameHook pollHook =
      engine.AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); }, plat::FramePriority::kNetwork);
  plat::FrameHook flushHook =
      engine.AddHook(plat::FramePhase::EndFrame, [] { plat::Prefs::FlushIfDirty(); }, plat::FramePriority::kStorage);

  // The long-lived components ride on one persistent root object of the boot scene; the bus
  // comes first so that it exists before anything subscribes.
  TraceWriter* traceRaw = trace.get();
  // The screens' scenes; the boot scene's root also carries the loader and the audio.
  game::Scenes::Hooks hooks;
  hooks.longLived = [this, traceRaw](plat::GameObject* root) {
    if (traceRaw != nullptr) traceRaw->Watch(*root->GetComponent<game::MessageManager>());
    AddServiceComponents(root, options_.standins.cloudTestMode);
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
  const RunSettings& run = options_.run;
  if (run.headless && !run.screenshot && !run.inputScript) {
    plat::HeadlessRunner runner(1.0 / 60.0);
    if (script_) {
      // The script ends the run (3 s after the last outcome, or at --seconds / --frames).
      runner.RunUntil([&engine] { return engine.quitRequested(); }, kScriptSafetySeconds);
    } else if (run.frames) {
      runner.RunFrames(static_cast<int>(*run.frames));
    } else {
      runner.RunSeconds(run.seconds.value_or(DEFAULT_SECONDS));
    }
  } else {
    code = RunFrontEnd();
  }

  if (script_ && code == 0) code = script_->exitCode();
  engine.Quit();
  plat::HttpClient::Main().Shutdown();
  plat::Prefs::FlushIfDirty();
  flushHook.Reset();
  pollHook.Reset();
  script_.reset();
  trace.reset();
  return code;
}

// The window (or the offscreen picture for --headless --screenshot) through the front end.
int GameApp::RunFrontEnd() {
  const RunSettings& run = options_.run;
  const bool headless = run.headless;
  plat::FrontEndOptions fe;
  fe.headless = headless;
  fe.audio = !headless;
  if (run.windowSize) {
    fe.width = run.windowSize->width;
    fe.height = run.windowSize->height;
  }
  if (run.screenshot) fe.screenshotPath = *run.screenshot;
  if (script_) {
    // The script ends the run; a timed run (headless or --seconds) only needs a limit behind
    // it. The picture is taken before the quit empties the scenes.
    if (headless || run.seconds || run.frames) fe.seconds = kScriptSafetySeconds;
    fe.screenshotPath.clear();
  } else if (run.frames) {
    fe.frames = *run.frames;
  } else if (run.seconds) {
    fe.seconds = *run.seconds;
  } else if (headless || !fe.screenshotPath.empty()) {
    fe.seconds = DEFAULT_SECONDS;
  }
  plat::FrontEnd frontEnd;
  bool shotFailed = false;
  if (script_) {
    script_->onEnd = [this, &frontEnd, &shotFailed] {
      if (auto shot = options_.run.screenshot; shot && frontEnd.isOpen()) shotFailed = !frontEnd.SaveScreenshot(*shot);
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
  const auto autoClose = plat::StandinSettings::ads().autoClose;
  plat::AdOverlay::Install(fe.title, autoClose.value_or(fe.headless ? kHeadlessAutoClose : -1));
  // Timed pointer events and pictures (screen tests); a "quit" step or the window ends the run.
  if (input_) {
    if (fe.headless && !fe.frames && !run.seconds) fe.seconds = kScriptSafetySeconds;
    input_->Start([&frontEnd](const std::string& file) { return frontEnd.SaveScreenshot(file); },
                  run.frameTimes.value_or(""));
  }
  const int code = frontEnd.Run(fe);
  if (input_) {
    input_->Stop();
    if (code == 0 && input_->failed()) return 1;
  }
  return code == 0 && shotFailed ? 1 : code;
}

}  // namespace app
