/*
 * Builds the world an ad test runs in and drives it through simulated time. SetUp prepares
 * settings, clock and data folder, then a test calls CreateData and CreateAds in that order, and
 * the show helpers run frames until an ad has come and gone. A log listener fills logs, which the
 * Log helpers search, so tests can assert on what the controllers reported. TearDown undoes the
 * process-wide state, since it would otherwise leak into the next test.
 */
#include "AdsFixture.h"

#include <ctime>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/AdPresenter.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/MediationSdk.h"
#include "platform/standins/MobileAds.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"

namespace adstest {

void AdsFixture::SetUp() {
  host.ResetAll();
  plat::Settings::Clear();
  plat::StandinSettings::Reset();
  plat::StandinSettings::ads().latency = 0;
  plat::StandinSettings::ads().showSeconds = 1;
  plat::Log::SetConsole(false);
  // The callback captures this, so TearDown has to remove it before the fixture goes away.
  listener_ = plat::Log::AddListener([this](plat::LogLevel, std::string_view text) { logs.emplace_back(text); });
  std::random_device rd;
  dataDir = std::filesystem::temp_directory_path() / ("spire-ads-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dataDir);
  plat::DataFolder::SetRoot(dataDir);
  // Noon leaves hours on both sides, so a shift such as 1800 s stays on the same calendar day.
  plat::WallClock::Pin(LocalTime(2025, 3, 10, 12, 0));
}

// Also runs in the middle of a test through Restart. The object pointers keep their old values
// until CreateData and CreateAds assign them again, and appOpen is assigned only when withAppOpen
// is true.
void AdsFixture::TearDown() {
  host.ResetAll();
  plat::Log::RemoveListener(listener_);
  plat::WallClock::Reset();
  plat::Settings::Clear();
  plat::StandinSettings::Reset();
  plat::DataFolder::SetRoot({});
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

std::chrono::system_clock::time_point AdsFixture::LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // -1 lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void AdsFixture::CreateData(int maxLevel, const std::string& classifyJson) {
  auto* root = plat::GameObject::Create("Data");
  data = root->AddComponent<game::DataController>();  // first run: wipes the prefs
  classify = root->AddComponent<game::PlayerClassifyController>();
  runner.RunSeconds(1.1);  // both start-up loads run before the test's values go in
  data->gameData.maxLevelUnlock = maxLevel;
  data->currentLevel = maxLevel;
  classify->playerClassifyData =
      std::make_shared<game::PlayerClassifyData>(plat::json::FromJson<game::PlayerClassifyData>(classifyJson));
}

void AdsFixture::CreateAds(bool withAppOpen) {
  auto* root = plat::GameObject::Create("Ads");
  auto* child = plat::GameObject::Create("Mediation", root->transform());
  child->SetActive(false);  // the manager registers first, as in the scene
  mediation = child->AddComponent<game::MediationAdsController>();
  mediation->debugLog = false;
  ads = root->AddComponent<game::AdsManager>();
  if (withAppOpen) appOpen = root->AddComponent<game::AppOpenAdsController>();
  child->SetActive(true);
  // A fatal assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(RunUntil([this] { return ads->isMediationInitDone; }, 5));
}

bool AdsFixture::LogContains(const std::string& text) const { return LogIndex(text) != std::string::npos; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int AdsFixture::LogCount(const std::string& text) const {
  int n = 0;
  for (const auto& l : logs) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

size_t AdsFixture::LogIndex(const std::string& text) const {
  for (size_t i = 0; i < logs.size(); ++i) {
    if (logs[i].find(text) != std::string::npos) return i;
  }
  return std::string::npos;
}

bool AdsFixture::ShowAndCloseInterstitial(const std::string& placement) {
  bool closed = false;
  if (!RunUntil([this] { return mediation->IsInterstitialAdsReady(); }, 5)) return false;
  ads->ShowInterstitial([&closed] { closed = true; }, placement);
  // Waiting for the flag as well as the close action lets the next show start from a settled
  // state.
  RunUntil([&closed, this] { return closed && !ads->isShowInterstitial; }, 10);
  return closed;
}

bool AdsFixture::ShowAndCloseRewarded(const std::string& placement) {
  bool earned = false;
  if (!RunUntil([this] { return mediation->IsVideoRewardAdsReady(); }, 5)) return false;
  ads->ShowVideoReward([&earned] { earned = true; }, nullptr, placement);
  // Also waits for the next rewarded ad, so calls can follow each other directly. The outcome of
  // this wait is ignored; only earned decides the result.
  RunUntil([this] { return plat::AdPresenter::FullScreenShowing() == 0 && mediation->IsVideoRewardAdsReady(); }, 10);
  return earned;
}

}  // namespace adstest
