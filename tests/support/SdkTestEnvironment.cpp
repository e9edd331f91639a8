/*
 * Gives each SDK test a clean engine, settings and data folder, and takes them down again
 * afterwards. A test usually calls StartServer, then CreateCore, then LoginAndWait; the Pump
 * methods step frames while real time passes, so that network work can finish. What happened is
 * then read back from two records: the captured log lines and the server's request log.
 */
#include "tests/support/SdkTestEnvironment.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/analytics/ORQLevelDuration.h"
#include "sdk/analytics/ORQTaskQuestDuration.h"
#include "sdk/analytics/ORQTimePlay.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"

namespace orq::test {

void SdkTestEnvironment::SetUp() {
  host.ResetAll();
  // Ties the HTTP client to the frame loop: stepping a frame polls it, which is why the waits
  // below run frames instead of just sleeping.
  poll_ = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
                                      plat::FramePriority::kNetwork);
  plat::Log::SetConsole(false);
  listener_ = plat::Log::AddListener([this](plat::LogLevel level, std::string_view text) {
    // Pairs with the lock in LogLines, so a line logged on another thread cannot arrive in the
    // middle of a copy.
    std::lock_guard lock(logMutex_);
    logLines_.push_back(std::string(plat::Log::LevelName(level)) + ": " + std::string(text));
  });
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name keep tests that run side by side out of each other's folders.
  dataDir = std::filesystem::temp_directory_path() /
            ("orq-sdk-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  plat::DataFolder::SetRoot(dataDir);
  plat::Settings::Clear();
  plat::Settings::Set("orq.appId", "test-app");
  plat::Settings::Set("orq.autoLogin", "false");
  plat::Settings::Set("orq.logRuntime", "true");
  // The machine's interfaces do not decide a test: the system's view says "up".
  plat::Network::SetSystemProbe([] { return true; });
  plat::WallClock::Reset();
  Constants::ResetDefaults();
  ORQLevelDuration::ResetInstance();
  ORQTaskQuestDuration::ResetInstance();
  ORQTimePlay::ResetInstance();
  // Comes after the settings were cleared, so the hosts are not read from the last test's values.
  DomainHelper::LoadHostsFromSettings();
}

void SdkTestEnvironment::TearDown() {
  host.ResetAll();  // destroys the SDK component: its senders stop
  // The client shuts down before the server it talks to.
  plat::HttpClient::Main().Shutdown();
  if (server) server->Stop();
  server.reset();
  // The listener holds this fixture's pointer, so it must go before the fixture does; removing it
  // after the server stops still captures lines logged on the way down.
  plat::Log::RemoveListener(listener_);
  plat::Settings::Clear();
  Constants::ResetDefaults();
  ORQLevelDuration::ResetInstance();
  ORQTaskQuestDuration::ResetInstance();
  ORQTimePlay::ResetInstance();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void SdkTestEnvironment::StartServer(const std::string& serverSettingsJson) {
  orq_server::ServerOptions options;
  options.port = 0;
  options.https = false;
  options.settings = orq_server::ServerSettings::FromJsonText(serverSettingsJson);
  server = std::make_unique<orq_server::OrqServer>(options);
  server->Start();
  // Port 0 lets the system pick a free port, so the address is read after Start. All six host
  // settings get the same server.
  for (const char* key : {DomainHelper::SETTING_CONFIG, DomainHelper::SETTING_MAIN, DomainHelper::SETTING_SSO,
                          DomainHelper::SETTING_GAME, DomainHelper::SETTING_ADS, DomainHelper::SETTING_DEVELOPMENT})
    plat::Settings::Set(key, server->BaseUrl());
  // SetUp already loaded the hosts, so the new settings need a second load.
  DomainHelper::LoadHostsFromSettings();
}

ORQCore* SdkTestEnvironment::CreateCore(bool autoLogin) {
  plat::Settings::Set("orq.autoLogin", autoLogin ? "true" : "false");
  auto* object = plat::GameObject::Create("ORQObject");
  // The core belongs to its game object and goes with it in TearDown; callers must not delete it.
  ORQCore* core = object->AddComponent<ORQCore>();
  ORQAnalytics::Attach(*core);
  return core;
}

bool SdkTestEnvironment::PumpUntil(const std::function<bool()>& cond, double realSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!cond()) {
    // Looks once more after the deadline, since cond may have come true since the loop's own
    // check. A cond that holds from the start returns true without running a frame.
    if (std::chrono::steady_clock::now() > deadline) return cond();
    runner.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void SdkTestEnvironment::PumpFor(double realSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    runner.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool SdkTestEnvironment::LoginAndWait(ORQCore* core) {
  runner.RunFrames(1);  // Start hook
  core->Init();
  return PumpUntil([core] { return core->IsLoggedIn(); });
}

std::vector<std::string> SdkTestEnvironment::LogLines() const {
  std::lock_guard lock(logMutex_);
  return logLines_;
}

bool SdkTestEnvironment::LogContains(const std::string& text) const {
  // Searches a copy and takes no lock here: LogLines locks the mutex itself, and a std::mutex
  // cannot be locked twice by one thread.
  for (const auto& line : LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Needs StartServer first, as server is null until then.
int SdkTestEnvironment::CountRequests(const std::string& method, const std::string& path) const {
  int n = 0;
  for (const auto& line : server->RequestLogLines()) {
    // With exceptions off, a line that is not JSON gives a discarded value, which is_object()
    // turns away before value() could throw on it.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("method", "") == method && j.value("path", "") == path) ++n;
  }
  return n;
}

std::vector<std::string> SdkTestEnvironment::BatchBodies() const {
  std::vector<std::string> out;
  for (const auto& line : server->RequestLogLines()) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    // A logged batch without a body still adds an empty entry, so the size of the result is the
    // number of batch requests.
    if (j.is_object() && j.value("path", "") == "/api/analytic/log/eventbatch") out.push_back(j.value("body", ""));
  }
  return out;
}

}  // namespace orq::test
