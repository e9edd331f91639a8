#pragma once
// Shared by the SDK tests: a fresh engine, data folder and settings per test,
// an in-process backend on loopback, and a log capture.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "server/OrqServer.h"
#include "sdk/core/ORQCore.h"

namespace orq::test {

class SdkTestEnvironment : public ::testing::Test {
 protected:
  plat::PlatformHost host;  // before every member that holds platform objects
  void SetUp() override;
  void TearDown() override;

  // Starts the backend (plain http on 127.0.0.1, free port) and points the
  // host settings at it.
  void StartServer(const std::string& serverSettingsJson = "{}");
  // A real ORQCore on a new object; autoLogin off unless asked.
  ORQCore* CreateCore(bool autoLogin = false);
  // Steps frames (with a short real sleep each) until cond holds or
  // realSeconds of wall time pass.
  bool PumpUntil(const std::function<bool()>& cond, double realSeconds = 5);
  // Steps frames for about realSeconds of wall time.
  void PumpFor(double realSeconds);
  // Init() and wait for the login.
  bool LoginAndWait(ORQCore* core);

  std::vector<std::string> LogLines() const;
  bool LogContains(const std::string& text) const;
  int CountRequests(const std::string& method, const std::string& path) const;
  // Event batches that reached the server, in arrival order (sizes).
  std::vector<std::string> BatchBodies() const;

  std::unique_ptr<orq_server::OrqServer> server;
  plat::HeadlessRunner runner;
  std::filesystem::path dataDir;

 private:
  mutable std::mutex logMutex_;
  std::vector<std::string> logLines_;
  int listener_ = 0;
  plat::FrameHook poll_;
};

}  // namespace orq::test
