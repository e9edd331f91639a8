#pragma once
// A fresh engine, data folder, settings, wall clock and stand-ins per test; the ad objects are
// built the way the app builds them (manager with the mediation adapter as its child).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdsController.h"
#include "game/ads/MediationAdsController.h"
#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"

namespace adstest {

class AdsFixture : public ::testing::Test {
 protected:
  plat::PlatformHost host;  // before every member that holds platform objects
  void SetUp() override;
  void TearDown() override;

  // Local wall-clock time of a date.
  static std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute);

  // Data controller (level = maxLevel) and classification record from JSON.
  void CreateData(int maxLevel, const std::string& classifyJson);
  // Ads manager with the mediation adapter and the app-open controller; runs until the
  // mediation SDK is initialised.
  void CreateAds(bool withAppOpen = false);
  bool RunUntil(const std::function<bool()>& cond, double seconds = 10) { return runner.RunUntil(cond, seconds); }

  // A fresh start inside one test (table cases).
  void Restart() {
    TearDown();
    logs.clear();
    SetUp();
  }

  bool LogContains(const std::string& text) const;
  int LogCount(const std::string& text) const;
  size_t LogIndex(const std::string& text) const;  // first line containing text; npos when none

  // Shows an interstitial of a placement and waits for its close; true when the close action ran.
  bool ShowAndCloseInterstitial(const std::string& placement);
  // Shows a rewarded ad and waits until it is gone; true when the reward action ran.
  bool ShowAndCloseRewarded(const std::string& placement);

  plat::HeadlessRunner runner;
  std::filesystem::path dataDir;
  std::vector<std::string> logs;
  game::AdsManager* ads = nullptr;
  game::MediationAdsController* mediation = nullptr;
  game::AppOpenAdsController* appOpen = nullptr;
  game::DataController* data = nullptr;
  game::PlayerClassifyController* classify = nullptr;

 private:
  int listener_ = 0;
};

}  // namespace adstest
