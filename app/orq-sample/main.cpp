// orq-sample: logs in to a backend, sends a few events of each kind, then calls
// every other SDK module (user, update, bugs, newsletter, leaderboards, events,
// mailbox, in-house ads) and prints the answers.
//   orq-sample --backend https://127.0.0.1:8443 --ca build/certs/server.crt --app-id demo
// Other options: --settings FILE (flat JSON of orq.* settings), --data-dir DIR, --verbose,
// --render-ads FILE.png (screenshots of the in-house interstitial and video, FILE-video.png).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/net/HttpClient.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQCore.h"

#include "ModuleTour.h"
#include "SampleOptions.h"

namespace {

using orq::ORQAnalytics;

// Steps the engine in real time until cond holds or seconds pass.
bool RunUntil(plat::HeadlessRunner& runner, const std::function<bool()>& cond, double seconds) {
  // The limit is real time on a monotonic clock. cond is tested first, so one that already holds
  // returns at once, and the 16 ms pause keeps the loop at about 60 frames a second or fewer.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    runner.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return true;
}

// Code 2 stands for a wrong command line or settings, code 1 for a run that started and failed.
int Usage() {
  std::cerr << "usage: orq-sample --backend URL --app-id ID [--ca FILE] [--settings FILE] [--data-dir DIR] "
               "[--verbose] [--render-ads FILE.png]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SampleOptions options;
  try {
    options = SampleOptions::Parse(argc, argv);
    // Read before anything is set up, so a file that can't be loaded ends the program here with
    // its message and code 2.
    options.LoadSettingsFile();
  } catch (const std::exception& e) {
    std::cerr << "orq-sample: " << e.what() << "\n";
    return 2;
  }
  // Flushes after each output, so progress can be followed even when stdout goes to a pipe or a
  // file.
  std::cout << std::unitbuf;
  plat::Log::SetConsole(options.verbose);
  if (auto dir = options.dataDir) plat::DataFolder::SetRoot(*dir);

  if (auto backend = options.backend) {
    std::string error;
    // Used only as a check: the settings below receive the address as it was typed. It goes to all
    // six host keys and, being set after the settings file was loaded, replaces the hosts given
    // there.
    if (!orq::DomainHelper::NormalizeHost(*backend, &error)) {
      std::cerr << "orq-sample: backend refused: " << error << "\n";
      return 2;
    }
    for (const char* key : {orq::DomainHelper::SETTING_CONFIG, orq::DomainHelper::SETTING_MAIN,
                            orq::DomainHelper::SETTING_SSO, orq::DomainHelper::SETTING_GAME,
                            orq::DomainHelper::SETTING_ADS, orq::DomainHelper::SETTING_DEVELOPMENT})
      plat::Settings::Set(key, *backend);
  }
  if (auto ca = options.caFile) plat::Settings::Set(orq::ORQService::SETTING_CA_FILE, *ca);
  if (auto id = options.appId) plat::Settings::Set(orq::ORQService::SETTING_APP_ID, *id);
  // main calls Init itself, after the config answer has decided the environment.
  plat::Settings::Set(orq::ORQService::SETTING_AUTO_LOGIN, "false");
  if (options.verbose) plat::Settings::Set(orq::ORQService::SETTING_LOG_RUNTIME, "true");
  // Tests the settings and not the options, because a settings file or a pass-through key can
  // supply both values without --backend or --app-id.
  if (plat::Settings::GetOr(orq::DomainHelper::SETTING_MAIN, "").empty() ||
      plat::Settings::GetOr(orq::ORQService::SETTING_APP_ID, "").empty())
    return Usage();

  plat::PlatformHost host;  // its services end after the engine's last frame, in reverse order
  auto& engine = plat::Engine::Get();
  // Network traffic is polled at the start of each frame. The waits below therefore have to run
  // frames; merely sleeping would leave the answers unhandled.
  plat::FrameHook poll =
      engine.AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); }, plat::FramePriority::kNetwork);
  plat::HeadlessRunner runner;
  auto* core = plat::GameObject::Create("ORQObject")->AddComponent<orq::ORQCore>();
  orq::ORQAnalytics::Attach(*core);
  runner.RunFrames(1);

  std::cout << "backend  " << orq::DomainHelper::domainORQ << "\n";
  bool configDone = false;
  // The answer is handled during the wait below. An unreadable reply arrives as an empty config:
  // the line then prints the name of environment 0, and Production is set. The environment must be
  // set before Init, after which the login is awaited.
  core->GetConfig(
      [&](std::optional<orq::ConfigResponse> config) {
        configDone = true;
        auto env = static_cast<orq::Environment>(config ? config->environment : 0);
        std::cout << "config   environment " << orq::EnvironmentName(env)
                  << (config ? "" : " (reply unreadable, staying in production)") << ", data \""
                  << (config ? config->data : "") << "\"\n";
        core->SetEnvironment(config ? env : orq::Environment::Production);
        core->Init();
      },
      "");
  if (!RunUntil(runner, [&] { return configDone; }, 5)) {
    std::cout << "config   no answer\n";
    return 1;
  }
  if (!RunUntil(runner, [&] { return core->IsLoggedIn(); }, 6)) {
    std::cout << "login    failed (see --verbose for the reason)\n";
    // Same order as at the end of main: the last frame still polls the HTTP client, so the client
    // is shut down after it.
    engine.Quit();
    runner.RunFrames(1);
    plat::HttpClient::Main().Shutdown();
    return 1;
  }
  std::cout << "login    ok, user " << core->UserId << ", batch size " << orq::Constants::LogBatchSize.load()
            << ", server time " << core->GetUTCTimeInTicks() << " ticks\n";

  // note is called once after each log call below, so this ends at 9. It counts events logged
  // here, not events delivered.
  int sent = 0;
  auto note = [&](const char* what) {
    ++sent;
    std::cout << "event    " << what << "\n";
  };
  ORQAnalytics::LevelLog(1, orq::LevelTrackingStatus::start, "", "0", "");
  note("level_log 1 start");
  // The condition never holds, so this is a one-second wait with frames running. It puts time
  // between start and win, which gives the win event a duration.
  RunUntil(runner, [] { return false; }, 1.0);
  ORQAnalytics::LevelLog(1, orq::LevelTrackingStatus::win, "", "0", "");
  note("level_log 1 win (duration from the level tracker)");
  ORQAnalytics::TaskQuestLog(1, "first_win", 1, orq::TaskQuestStatus::start, "", "0", "");
  note("task_quest_log first_win start");
  ORQAnalytics::TaskQuestLog(1, "first_win", 1, orq::TaskQuestStatus::done, "", "0", "");
  note("task_quest_log first_win done");
  ORQAnalytics::AdImpressionLog(1, orq::AdPlatform::Applovin, "sample", orq::AdType::videoReward, 0.0125, "", "0", "");
  note("ad_impression_log Applovin videoReward 0.0125");
  ORQAnalytics::AdsLog(1, orq::AdType::interstitial, "win_to_next", "", "0", orq::AdActionType::view, "");
  note("ads_log interstitial view win_to_next");
  ORQAnalytics::ResourceLog(1, orq::FlowType::earn, "coin", "IAA", "ads_win_lv", 100, "", "0", "");
  note("resource_log earn 100 coin");
  ORQAnalytics::ResourceLog(1, orq::FlowType::spend, "coin", "shop", "skin_2", 50, "", "0", "");
  note("resource_log spend 50 coin");
  ORQAnalytics::FunnelLog("onboarding", 1, "open_menu", "", "", "0");
  note("funnel_log onboarding open_menu");

  // Pausing flushes the queue, remainder included.
  engine.Pause(true);
  auto& sender = core->backgroundSender();
  // An event can be in the queue, pending in the sender or in a busy one, so all three counts must
  // be zero together. The queue alone could be empty while a batch is still on its way. After 10 s
  // the run goes on, but its exit code will be 1.
  bool drained = RunUntil(
      runner, [&] { return core->requestQueue.Count() == 0 && sender.pendingCount() == 0 && sender.busyCount() == 0; },
      10);
  std::cout << "flush    " << sent << " events " << (drained ? "handed to the backend" : "still in flight") << "\n";
  engine.Pause(false);

  // Every other module, one line per call.
  const int failed = ModuleTour(runner, *core, std::cout, options.renderAds).Run();
  if (failed) std::cout << "modules  " << failed << " step(s) failed\n";

  engine.Quit();
  runner.RunFrames(1);
  plat::HttpClient::Main().Shutdown();
  std::cout << "done\n";
  // Code 0 needs both a drained queue and a tour without failed steps; the && is evaluated before
  // the ?: chooses.
  return drained && failed == 0 ? 0 : 1;
}
