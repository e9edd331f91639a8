#pragma once
// A headless gameplay scene over a small level table: the long-lived components, the
// level texts of a test, and records of the log lines and bus messages with their game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/play/IMessageHandle.h"
#include "game/play/LevelPlayDriver.h"
#include "platform/host/PlatformHost.h"

namespace game {

class BlockObject;
struct LevelData;
class TowerEnemy;

class PlayFixture : public ::testing::Test {
 protected:
  plat::PlatformHost host;  // before every member that holds platform objects
  struct Stamp {
    std::string text;
    double time;
  };

  PlayFixture();
  ~PlayFixture() override;
  void SetUp() override;
  void TearDown() override;

  // Replaces the level table with the given "listLevelData" entries (a JSON array text).
  void UseLevels(const std::string& listLevelDataJson);
  // Replaces the level table with one level.
  void UseLevel(const LevelData& level);
  // Loads the gameplay scene at a level and runs its first three frames (built, target found).
  void StartLevel(int level);
  void Run(double seconds);
  bool RunUntil(const std::function<bool()>& cond, double maxSeconds);
  // Plays a plan to the end with the driver.
  LevelPlayDriver::Outcome Play(int level, const std::string& plan, double maxSeconds = 60);

  // Runs until the hero may take its next move or the level is decided.
  bool RunUntilReady(double maxSeconds = 15);
  // Starts the driver on a plan without running frames (the test runs them).
  LevelPlayDriver& BeginPlan(int level, const std::string& plan);

  // Injected finger moves, as a player makes them.
  void DragHeroTo(int tower, int floor);
  void TapFloor(int tower, int floor);

  BlockObject* Floor(int tower, int floor) const;
  BlockObject* HeroFloor(int floor) const;  // of the hero's first tower
  TowerEnemy* Tower(int tower) const;
  // Game time of the first message of that type / log line with that text; -1 when none.
  double MessageTime(const std::string& type) const;
  double LogTime(const std::string& text) const;
  int MessageCount(const std::string& type) const;

  std::vector<Stamp> messages_;
  std::vector<Stamp> logs_;

 private:
  class BusRecorder;
  std::unique_ptr<BusRecorder> recorder_;
  std::unique_ptr<LevelPlayDriver> driver_;
  std::filesystem::path dataDir_;
  int logListener_ = 0;
};

}  // namespace game
