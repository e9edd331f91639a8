/*
 * Checks that PlatformHost starts its services in list order and both stops and resets them in
 * reverse. The first test uses made-up slots that write to a log, then pins the order of the real
 * service list. The second changes the engine and each kind of service covered by its table, then
 * expects a single ResetAll to undo it all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/input/Input.h"
#include "platform/net/Network.h"
#include "platform/physics/Physics2D.h"
#include "platform/standins/MobileAds.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace {

using plat::PlatformHost;
using plat::Service;
using plat::ServiceSlot;
using ::testing::ElementsAre;

TEST(PlatformHostTest, StartsInOrderAndStopsAndResetsLastStartedFirst) {
  std::vector<std::string> log;
  // The inner lambda copies the text but refers to the log, so the callbacks stay valid after the
  // loop variable is gone, as long as `log` lives.
  auto note = [&log](std::string what) { return [&log, what] { log.push_back(what); }; };
  std::vector<ServiceSlot> slots;
  for (std::string name : {"log", "network", "audio"})
    slots.push_back({Service::Log, note("start " + name), note("stop " + name), note("reset " + name)});
  // An empty std::function throws when called, so the host has to skip the missing stop and reset.
  slots.push_back({Service::Standins, note("start standins"), {}, {}});  // no stop, no reset
  {
    // The inner scope ends the host's life, and its destructor makes the stop calls checked after
    // it.
    PlatformHost host(slots);
    EXPECT_THAT(log, ElementsAre("start log", "start network", "start audio", "start standins"));
    log.clear();
    host.ResetAll();
    EXPECT_THAT(log, ElementsAre("reset audio", "reset network", "reset log"));
    log.clear();
  }
  EXPECT_THAT(log, ElementsAre("stop audio", "stop network", "stop log"));

  std::vector<Service> order;
  // Start order matters to reset and stop, which walk it backwards: a service moved in this list
  // changes its turn in all three.
  for (const ServiceSlot& s : PlatformHost::PlatformServices()) order.push_back(s.service);
  EXPECT_THAT(order, ElementsAre(Service::Log, Service::Prefs, Service::Network, Service::Input, Service::Physics,
                                 Service::Tweens, Service::Audio, Service::Standins));
}

// One ResetAll puts the engine and every service back, whatever was changed in each.
TEST(PlatformHostTest, OneResetPutsEveryServiceBack) {
  plat::Log::SetConsole(false);
  std::random_device rd;
  // The random suffix keeps parallel runs out of each other's folder. The root is redirected
  // before the host starts, so no service starts with the usual one.
  const auto dir = std::filesystem::temp_directory_path() / ("spire-host-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  plat::DataFolder::SetRoot(dir);
  PlatformHost host;
  plat::HeadlessRunner runner;
  // Taken before any change, since the reset has to return to this very value.
  const int mask = plat::Input::raycastLayerMask();
  // Filled by the tween case when it runs, so it must outlive the table whose lambda refers to it.
  plat::GameObject* mover = nullptr;

  // `change` disturbs one service and `back` tells whether its starting state is there again.
  // `back` must read false after `change`, or the case proves nothing.
  struct Case {
    const char* service;
    std::function<void()> change;
    std::function<bool()> back;
  };
  const std::vector<Case> cases = {
      {"engine", [] { plat::GameObject::Create("left over"); }, [] { return plat::Engine::Get().objectCount() == 0; }},
      {"prefs", [] { plat::Prefs::SetInt("unsaved", 5); },
       [] { return !plat::Prefs::IsDirty() && !plat::Prefs::HasKey("unsaved"); }},
      {"network", [] { plat::Network::ForceReachable(false); }, [] { return !plat::Network::forced().has_value(); }},
      {"input",
       [] {
         plat::Input::SetRaycastLayerMask(1);
         plat::Input::InjectPointerDown(540, 960);
       },
       [mask] { return plat::Input::raycastLayerMask() == mask && !plat::Input::GetMouseButton(0); }},
      {"physics", [] { plat::Physics2D::IgnoreLayerCollision(3, 4); },
       [] { return !plat::Physics2D::GetIgnoreLayerCollision(3, 4); }},
      {"tweens",
       [&mover] {
         mover = plat::GameObject::Create("mover");
         // Ten seconds far outlast the one frame run below, so the tween is still active when the
         // reset comes.
         plat::Tween::Move(mover->transform(), {5, 0, 0}, 10);
       },
       [] { return plat::TweenRunner::activeCount() == 0; }},
      {"audio", [] { plat::AudioSystem::Get().Open(); }, [] { return !plat::AudioSystem::Get().tried(); }},
      {"stand-ins",
       [] {
         plat::MobileAds::Initialize();
         plat::RemoteConfig::Get().FetchAsync(0, [](bool, std::string) {});
       },
       [] { return !plat::MobileAds::IsInitialized() && plat::RemoteConfig::Get().fetchCount() == 0; }},
  };
  // All changes are in place together, so one reset has to undo them all at once.
  for (const Case& c : cases) c.change();
  runner.RunFrames(1);  // the pointer goes down, the tween starts
  for (const Case& c : cases) {
    if (c.back()) ADD_FAILURE() << c.service << " reads as back before the reset: the case shows nothing";
  }
  host.ResetAll();
  for (const Case& c : cases) EXPECT_TRUE(c.back()) << c.service;

  // The root leaves the temporary folder before that is deleted. With an error_code, remove_all
  // reports a failure instead of throwing, so clean-up can't break the test.
  plat::DataFolder::SetRoot({});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
