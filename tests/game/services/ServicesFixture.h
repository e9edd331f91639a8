#pragma once
// A fresh engine, data folder, settings, wall clock and stand-ins per test, and a log capture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"

namespace servicestest {

class ServicesFixture : public ::testing::Test {
 protected:
  plat::PlatformHost host;  // before every member that holds platform objects
  void SetUp() override;
  void TearDown() override;
  void Restart() {
    TearDown();
    logs.clear();
    SetUp();
  }

  static std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute);
  bool RunUntil(const std::function<bool()>& cond, double seconds = 10) { return runner.RunUntil(cond, seconds); }
  bool LogContains(const std::string& text) const;
  int LogCount(const std::string& text) const;
  // Lines of the analytics stand-in whose event is `name`.
  std::vector<std::string> AnalyticsEvents(const std::string& name) const;

  plat::HeadlessRunner runner;
  std::filesystem::path dataDir;
  std::vector<std::string> logs;

 private:
  int listener_ = 0;
  plat::FrameHook poll_;
};

}  // namespace servicestest
