/*
 * Prepares the ad tests: a test server, a logged-in core and helpers that seed campaigns, fill the
 * media cache and count requests. Seeds and cached files have to be in place before
 * CreateController, because its first frame starts the controller, which asks for a campaign;
 * Settle then waits for the outcome. The ad events are static, so they are emptied at both ends to
 * keep one test's listeners out of the next.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/system/UrlOpener.h"
#include "sdk/ads/AdInhouseController.h"

namespace orq::test {

// A logged-in SDK, the in-house controller on its own object, the media cache
// in the test's data folder.
class AdsTestBase : public SdkTestEnvironment {
 protected:
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    plat::Screen::SetResolution(plat::Screen::kReferenceWidth, plat::Screen::kReferenceHeight);
    plat::UrlOpener::Reset();
    ClearEvents();
    StartServer();
    core = CreateCore();
    ASSERT_TRUE(LoginAndWait(core));
    mediaDir = dataDir / "adinhouse";
  }
  void TearDown() override {
    SdkTestEnvironment::TearDown();
    ClearEvents();
    plat::Screen::SetResolution(plat::Screen::kReferenceWidth, plat::Screen::kReferenceHeight);
  }
  static void ClearEvents() {
    AdInhouseController::OnAdClickEvent.Clear();
    AdInhouseController::OnAdOpenedEvent.Clear();
    AdInhouseController::OnAdCloseEvent.Clear();
    AdInhouseController::OnAdOpenFailEvent.Clear();
    AdInhouseController::OnAdLoadFailEvent.Clear();
  }
  AdInhouseController* CreateController() {
    auto* c = plat::GameObject::Create("AdInhouse")->AddComponent<AdInhouseController>();
    runner.RunFrames(1);  // Start
    return c;
  }
  // Waits until the campaign request and its downloads are done.
  bool Settle(AdInhouseController* c, const std::string& path = "/api/ads/request", int requests = 1) {
    // No downloads in flight is also true before the reply has been handled, so the count alone
    // could end the wait too soon. The comma expression pumps a little longer after a successful
    // wait and still yields true; a failed wait skips it.
    return PumpUntil([&] { return CountRequests("GET", path) >= requests && c->downloadsInFlight() == 0; }) &&
           (PumpFor(0.15), true);
  }
  void PutCached(const std::string& name, const std::string& bytes = "x") {
    std::filesystem::create_directories(mediaDir);
    std::ofstream(mediaDir / name, std::ios::binary) << bytes;
  }
  void SeedCampaign(const std::string& adsJson, const std::string& media = "[]") {
    // Both arguments are pasted in as they are and must be valid JSON arrays.
    server->ApplySeed(R"({"media":)" + media + R"(,"campaigns":[{"id":"camp-1","pknId":"com.other","ads":)" + adsJson +
                      "}]}");
  }
  int MediaRequests() const {
    int n = 0;
    // One JSON object per line; rfind with position 0 matches at the start of the path only.
    for (const auto& line : server->RequestLogLines())
      if (nlohmann::json::parse(line)["path"].get<std::string>().rfind("/api/ads/media/", 0) == 0) ++n;
    return n;
  }

  ORQCore* core = nullptr;
  std::filesystem::path mediaDir;
};

}  // namespace orq::test
