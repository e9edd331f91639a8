#include "platform/host/PlatformHost.h"

#include <algorithm>
#include <utility>

#include "platform/anim/TweenRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/physics/Physics2D.h"
#include "platform/standins/AdPresenter.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/MediationSdk.h"
#include "platform/standins/MobileAds.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace plat {

namespace {

void ResetStandins() {
  RemoteConfig::Get().Reset();
  CloudServices::Get().Reset();
  AttributionSdk::Get().Reset();
  AdPresenter::Reset();
  MediationSdk::Get().Reset();
  MobileAds::Reset();
}

}  // namespace

// Starting a service creates its state, so that the services that live until the end of the
// program go in the reverse order. Nothing here reads a file or opens a device: the program
// chooses its data folder and whether it wants sound after the host exists.
std::vector<ServiceSlot> PlatformHost::PlatformServices() {
  return {
      // The log's sink outlives the static destructors that may still write to it; its
      // listeners belong to those that add them and its console settings to the program.
      {Service::Log, [] { Log::MinLevel(); }, {}, {}},
      // The file is read on first use, from the data folder of that moment. No last flush here:
      // a flush reads the folder of the moment when nothing was read yet (a test's host goes
      // after its folder); the program flushes at the end of every frame and once it quits.
      {Service::Prefs, [] { Prefs::Reload(); }, {}, [] { Prefs::Reload(); }},
      {Service::Network, [] {
         Network::forced();
         HttpClient::Main();
       }, [] { HttpClient::Main().Shutdown(); },
       [] { Network::Reset(); }},
      {Service::Input, [] { Input::raycastLayerMask(); }, [] { Input::Reset(); }, [] { Input::Reset(); }},
      {Service::Physics, [] { Physics2D::GetIgnoreLayerCollision(0, 0); }, [] { Physics2D::ResetSettings(); },
       [] { Physics2D::ResetSettings(); }},
      {Service::Tweens, [] { TweenRunner::activeCount(); }, [] { TweenRunner::KillAll(); }, [] { TweenRunner::KillAll(); }},
      // Opened by the front end when it wants sound; Close also lets the next Open try again.
      {Service::Audio, [] { AudioSystem::Get(); }, [] { AudioSystem::Get().Close(); }, [] { AudioSystem::Get().Close(); }},
      {Service::Standins,
       [] {
         MobileAds::IsInitialized();
         MediationSdk::Get();
         AttributionSdk::Get();
         CloudServices::Get();
         RemoteConfig::Get();
       },
       ResetStandins, ResetStandins},
  };
}

PlatformHost::PlatformHost() : PlatformHost(PlatformServices()) {}

PlatformHost::PlatformHost(std::vector<ServiceSlot> slots) : slots_(std::move(slots)) {
  for (const ServiceSlot& s : slots_)
    if (s.start) s.start();
}

PlatformHost::~PlatformHost() {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->stop) it->stop();
}

void PlatformHost::ResetAll() {
  Engine::Get().Reset();
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->reset) it->reset();
}

}  // namespace plat
