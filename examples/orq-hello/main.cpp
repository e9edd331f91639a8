// orq-hello: the smallest game that talks to an ORQ backend through the installed SDK.
// It plays three "levels" in its own main loop (in a window, or headless), logs in, sends
// level and coin events, posts a score, reads the global leaderboard and shuts down.
//
//   orq-hello --backend https://127.0.0.1:8443 --ca server.crt --app-id demo [--window] [--data-dir DIR]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/system/DataFolder.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Settings.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQCore.h"
#include "sdk/liveops/ORQLeaderboard.h"

namespace {

struct Options {
  std::string backend, ca, appId = "demo", dataDir;
  bool window = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--window") o.window = true;
    else if (a == "--backend" ? !value(o.backend) : a == "--ca" ? !value(o.ca)
             : a == "--app-id" ? !value(o.appId) : a == "--data-dir" ? !value(o.dataDir) : true)
      return false;
  }
  return !o.backend.empty();
}

// Step 1: settings. Every host of the SDK points at one backend here.
void ConfigureSdk(const Options& o) {
  using orq::DomainHelper;
  for (const char* key : {DomainHelper::SETTING_CONFIG, DomainHelper::SETTING_MAIN, DomainHelper::SETTING_SSO,
                          DomainHelper::SETTING_GAME, DomainHelper::SETTING_ADS, DomainHelper::SETTING_DEVELOPMENT})
    plat::Settings::Set(key, o.backend);
  plat::Settings::Set(orq::ORQService::SETTING_APP_ID, o.appId);
  if (!o.ca.empty()) plat::Settings::Set(orq::ORQService::SETTING_CA_FILE, o.ca);
  // The SDK keeps its files (device id, duration trackers, in-house ads) in this folder.
  if (!o.dataDir.empty()) plat::DataFolder::SetRoot(o.dataDir);
  // Login tells the backend which app and version this is.
  plat::DeviceInfo::SetAppIdentity("1.0.0", "com.example.orqhello");
}

// The game's own frame: the SDK needs the engine stepped and HTTP replies polled, on this
// thread, every frame. All SDK callbacks arrive inside Step.
class Frame {
 public:
  explicit Frame(bool window) {
    poll_ = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
                                        plat::FramePriority::kNetwork);
    if (window && SDL_Init(SDL_INIT_VIDEO) == 0) {
      window_ = SDL_CreateWindow("orq-hello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 640, 0);
      renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
  }
  ~Frame() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_Quit();
  }
  // One frame of about 1/60 s; false once the player closed the window.
  bool Run(float progress) {
    bool open = true;
    if (window_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) open = open && e.type != SDL_QUIT;
      SDL_SetRenderDrawColor(renderer_, 40, 110, 200, 255);
      SDL_RenderClear(renderer_);
      SDL_Rect bar{30, 300, int(300 * progress), 40};
      SDL_SetRenderDrawColor(renderer_, 250, 200, 60, 255);
      SDL_RenderFillRect(renderer_, &bar);
      SDL_RenderPresent(renderer_);
    }
    plat::Engine::Get().Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    return open;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  plat::FrameHook poll_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: orq-hello --backend URL [--ca FILE] [--app-id ID] [--data-dir DIR] [--window]\n");
    return 2;
  }
  ConfigureSdk(options);
  Frame frame(options.window);
  auto* core = plat::GameObject::Create("ORQ")->AddComponent<orq::ORQCore>();
  orq::ORQAnalytics::Attach(*core);  // the duration trackers and play-time events

  // Step 2: configuration, then login (Init logs in when orq.autoLogin is on, the default).
  enum class Stage { Config, Login, Play, Score, Board, Done, Failed } stage = Stage::Config;
  core->GetConfig(
      [&](std::optional<orq::ConfigResponse> config) {
        core->SetEnvironment(config ? static_cast<orq::Environment>(config->environment) : orq::Environment::Production);
        core->Init();
        stage = Stage::Login;
      },
      "");

  int level = 0, bestRank = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stage != Stage::Done && stage != Stage::Failed) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::printf("timed out at stage %d\n", int(stage));
      stage = Stage::Failed;
      break;
    }
    if (stage == Stage::Login && core->IsLoggedIn()) {
      std::printf("logged in as %s\n", core->UserId.c_str());
      stage = Stage::Play;
    }
    if (stage == Stage::Play) {
      // Step 3: events are queued here and sent in batches by the SDK's own threads.
      ++level;
      orq::ORQAnalytics::LevelLog(level, orq::LevelTrackingStatus::start, "", "0", "");
      orq::ORQAnalytics::LevelLog(level, orq::LevelTrackingStatus::win, "", "0", "");
      orq::ORQAnalytics::ResourceLog(level, orq::FlowType::earn, "coin", "level", "win", 100, "", "0", "");
      std::printf("level %d won, events queued\n", level);
      if (level == 3) stage = Stage::Score;
    }
    if (stage == Stage::Score) {
      // Step 4: a score, then the leaderboard; callbacks come back on this thread.
      stage = Stage::Board;
      orq::ORQLeaderboard::UpdateScore(
          300,
          [&] {
            std::printf("score 300 posted\n");
            orq::ORQLeaderboard::GetLeaderBoardGlobal(
                [&](const orq::LeaderboardInfo& info) {
                  bestRank = info.rank;
                  std::printf("leaderboard: %zu players, my rank %d\n", info.leaderboard.size(), info.rank);
                  stage = Stage::Done;
                },
                [&](int64_t status, const std::string& message) {
                  std::printf("leaderboard failed: %lld %s\n", static_cast<long long>(status), message.c_str());
                  stage = Stage::Failed;
                });
          },
          [&](int64_t status, const std::string& message) {
            std::printf("score failed: %lld %s\n", static_cast<long long>(status), message.c_str());
            stage = Stage::Failed;
          });
    }
    if (!frame.Run(level / 3.0f)) stage = Stage::Failed;
  }

  // Step 5: shutdown. Pausing hands the queued events to the sender; quitting stops the SDK
  // and aborts what is still in flight within a second.
  plat::Engine::Get().Pause(true);
  auto& sender = core->backgroundSender();
  for (int i = 0; i < 180 && (core->requestQueue.Count() > 0 || sender.pendingCount() > 0 || sender.busyCount() > 0); ++i)
    frame.Run(1);
  plat::Engine::Get().Quit();
  frame.Run(1);
  plat::HttpClient::Main().Shutdown();
  std::printf(stage == Stage::Done ? "done (rank %d)\n" : "failed\n", bestRank);
  return stage == Stage::Done ? 0 : 1;
}
