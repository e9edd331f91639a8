#pragma once
// A fresh engine, data folder, settings, wall clock and stand-ins per test, and a log capture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/HeadlessRunner.h"

namespace servicestest {

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Restart() {
    TearDown();
    logs.clear();
    SetUp();
  }

  static std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute);
  // Headless frames take microseconds while a loopback reply takes a little real time: each
  // frame here also gives the network a millisecond, so a reply cannot be raced past.
  bool RunUntil(const std::function<bool()>& cond, double seconds = 10) {
    return runner.RunUntil(
        [&cond] {
          if (cond()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        seconds);
  }
  bool LogContains(const std::string& text) const;
  int LogCount(const std::string& text) const;
  // Lines of the analytics stand-in whose event is `name`.
  std::vector<std::string> AnalyticsEvents(const std::string& name) const;

  plat::HeadlessRunner runner;
  std::filesystem::path dataDir;
  std::vector<std::string> logs;

 private:
  int listener_ = 0;
};

}  // namespace servicestest
