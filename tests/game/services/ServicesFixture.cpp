/*
 * Gives each service test an engine, settings, data folder and clock of its own, and lets it read
 * back what was logged. SetUp hooks the HTTP poll into the frame loop, collects log lines in logs
 * and pins the clock to noon on 10 March 2025; TearDown takes this apart again, and a restart
 * inside a test runs the two in turn.
 */
#include "ServicesFixture.h"

#include <ctime>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/standins/ServiceLog.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"

namespace servicestest {

void ServicesFixture::SetUp() {
  host.ResetAll();
  poll_ = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
                                      plat::FramePriority::kNetwork);
  plat::Settings::Clear();
  // These tests point the SDK at hosts that refuse at once; what they check is what the
  // game queues and sends, so the device stays online whatever the transfers meet.
  plat::Network::ForceReachable(true);
  plat::Log::SetConsole(false);
  // The listener captures this, so TearDown has to remove it before the fixture is gone.
  listener_ = plat::Log::AddListener([this](plat::LogLevel, std::string_view text) { logs.emplace_back(text); });
  std::random_device rd;
  // The random number keeps test processes that run side by side out of each other's folders.
  dataDir = std::filesystem::temp_directory_path() / ("spire-services-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dataDir);
  plat::DataFolder::SetRoot(dataDir);
  plat::WallClock::Pin(LocalTime(2025, 3, 10, 12, 0));
}

void ServicesFixture::TearDown() {
  host.ResetAll();
  plat::HttpClient::Main().Shutdown();
  plat::Log::RemoveListener(listener_);
  plat::WallClock::Reset();
  plat::Settings::Clear();
  plat::DataFolder::SetRoot({});
  std::error_code ec;
  // With an error code, a failed deletion is ignored and does not throw out of TearDown.
  std::filesystem::remove_all(dataDir, ec);
}

std::chrono::system_clock::time_point ServicesFixture::LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // -1 lets mktime decide whether daylight saving applies on that date, so the hour stays the
  // local hour asked for.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

bool ServicesFixture::LogContains(const std::string& text) const { return LogCount(text) > 0; }

int ServicesFixture::LogCount(const std::string& text) const {
  int n = 0;
  for (const auto& l : logs) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

std::vector<std::string> ServicesFixture::AnalyticsEvents(const std::string& name) const {
  std::vector<std::string> out;
  // The key includes the closing quote, so a longer event name with the same beginning does not
  // match, and the search accepts it at the start of the line alone.
  const std::string key = "{\"event\":\"" + name + "\"";
  for (const auto& l : plat::ServiceLog::ReadLines("analytics")) {
    if (l.rfind(key, 0) == 0) out.push_back(l);
  }
  return out;
}

}  // namespace servicestest
