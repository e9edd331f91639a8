#pragma once
// Drives the real screens headless: a temp data folder, the long-lived components, recorded
// bus messages and log lines, and fake ad services whose ads are shown on demand.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/play/IMessageHandle.h"
#include "game/ui/ScreenServices.h"
#include "platform/engine/HeadlessRunner.h"

namespace game {
class DataController;
class SceneController;
class AudioManager;
}  // namespace game

namespace uitest {

// Ads that are ready per placement; every call is journaled as "Name(args)".
class FakeServices : public game::ScreenServices {
 public:
  std::set<std::string> ready;  // placements with an ad ready
  std::vector<std::string> calls;
  Action pendingClose, pendingEarned;
  bool mediationDone = false, openAdsDone = false, displayFailed = false;

  bool IsInterstitialReady(const std::string& p) override { return ready.count(p) != 0; }
  void ShowInterstitial(Action onClose, const std::string& p) override;
  bool IsRewardVideoAdsReady(const std::string& p) override { return ready.count(p) != 0; }
  void ShowVideoReward(Action earned, Action closed, const std::string& p) override;
  void HideBannerAds() override { calls.push_back("HideBannerAds"); }
  void CollapsibleHideAd() override { calls.push_back("CollapsibleHideAd"); }
  void CollapsibleLoadAd(bool c) override { calls.push_back(std::string("CollapsibleLoadAd(") + (c ? "1" : "0") + ")"); }
  void TrackAdsReward(const std::string& p, int show, int view) override;
  void TrackAdsInterstitial(const std::string& p) override { calls.push_back("TrackAdsInterstitial(" + p + ")"); }
  void AdsLog(int level, int adType, const std::string& p, const std::string& userType, int action) override;
  void LogLevelEnd() override { calls.push_back("LogLevelEnd"); }
  void LogLevelWin() override { calls.push_back("LogLevelWin"); }
  bool MediationInitDone() override { return mediationDone; }
  bool OpenAdsDone() override { return openAdsDone; }
  bool InterstitialDisplayFailed() override { return displayFailed; }

  // The player watches the ad to its end: the interstitial closes / the reward pays.
  void CloseInterstitial();
  // The ad manager's answer to an interstitial that cannot be shown: its close action runs.
  void FailInterstitialDisplay();
  void EarnReward();
  // Calls that start with `prefix`, in order.
  std::vector<std::string> Calls(const std::string& prefix) const;
};

class BusRecorder : public game::IMessageHandle {
 public:
  std::vector<game::Message> messages;
  void Handle(const game::Message& m) override { messages.push_back(m); }
  int Count(game::TeeMessageType t) const;
  const game::Message* Last(game::TeeMessageType t) const;
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A player file and first-open marker, as after earlier runs.
  void WritePlayer(int maxLevelUnlock, int coin);
  // The bus, data (loaded), scene loader and audio on one persistent root.
  void CreateCore(int maxLevelUnlock = 1, int coin = 0);
  // Scenes "MainMenu" and "MainGame" that only count their loads (and run `build` inside).
  void RegisterCountingScenes(std::function<void()> mainGameBuild = nullptr, std::function<void()> menuBuild = nullptr);
  void Listen(std::initializer_list<game::TeeMessageType> types);
  bool Logged(const std::string& line) const;
  void Run(double seconds) { runner.RunSeconds(seconds); }

 public:
  plat::HeadlessRunner runner;
  FakeServices ads;
  BusRecorder bus;
  std::vector<std::string> logs;
  std::vector<std::string> errors;
  std::filesystem::path dataDir;
  game::DataController* data = nullptr;
  game::SceneController* loader = nullptr;
  game::AudioManager* audio = nullptr;
  std::map<std::string, int> sceneBuilds;

 private:
  int listener_ = 0;
};

}  // namespace uitest
