/*
 * Reports coin and level messages to the ORQ analytics and passes several of them on to
 * CloudServiceController. Its start-up is one routine whose order matters: request the SDK
 * configuration, wait, subscribe to messages, ask for update information, wait again, then send
 * the attribution id. An update reply comes back into the game as an OnNotification message.
 */
#include "game/services/ORQCustom.h"

#include <charconv>

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/services/CloudServiceController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/system/Log.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/analytics/ORQApp.h"
#include "sdk/analytics/ORQUser.h"
#include "sdk/analytics/Property.h"
#include "sdk/core/ORQCore.h"

namespace game {

namespace {

// Subscribing and unsubscribing both walk this one list, so a type added here is also removed on
// destruction.
constexpr TeeMessageType kTypes[] = {TeeMessageType::OnCoinChange, TeeMessageType::OnGameStart,
                                     TeeMessageType::OnGameLose, TeeMessageType::OnCompleteLevel,
                                     TeeMessageType::OnQuitLevel};

int CurrentLevel() { return DataController::Instance ? DataController::Instance->currentLevel : 0; }
int MaxLevel() { return DataController::Instance ? DataController::Instance->gameData.maxLevelUnlock : 0; }

}  // namespace

void ORQCustom::Awake() {
  if (!ClaimInstance(true)) return;
  // The SDK component woke first (GameApp places it before its bootstrap).
  if (orq::ORQCore* core = orq::ORQCore::instance) orq::ORQAnalytics::Attach(*core);
  // As with the property sender below, only an empty function gets the SDK default; one assigned
  // before Awake stays in place.
  if (!getUpdate) {
    getUpdate = [](const std::string& language, UpdateInfoCallback onInfo, std::function<void()> nothing,
                   std::function<void(long long, const std::string&)> onError) {
      // Unpacks the SDK's UpdateInfo into two plain arguments, so a replacement for getUpdate
      // needs no SDK types.
      orq::ORQApp::GetUpdate(
          language, [onInfo](const orq::UpdateInfo& info) { onInfo(info.forceUpdate, info.link); }, nothing,
          [onError](int64_t status, const std::string& message) { onError(status, message); });
    };
  }
  if (!setUserProperty) {
    setUserProperty = [](int preset, const std::string& value) {
      orq::ORQUser::SetUserProperties({orq::Property(static_cast<orq::PropertyPreset>(preset), value)});
    };
  }
}

void ORQCustom::OnEnable() {
  if (started_) return;
  // Not reset anywhere, so disabling and re-enabling the component does not repeat the start-up.
  started_ = true;
  StartCoroutine(StartUp());
}

void ORQCustom::OnDestroy() {
  if (!subscribed_ || MessageManager::Instance == nullptr) return;
  for (TeeMessageType t : kTypes) MessageManager::Instance->RemoveSubcriber(t, this);
  subscribed_ = false;
}

plat::Routine ORQCustom::StartUp() {
  orq::ORQCore::Instance()->GetConfig(
      [](std::optional<orq::ConfigResponse> record) {
        // Looked up again when the reply arrives, since the core may have gone in the meantime.
        orq::ORQCore* core = orq::ORQCore::instance;
        if (core == nullptr) return;
        // An unreadable reply counts as the fallback record.
        const int environment = record ? record->environment : 0;
        // The environment is set before Init so that initialisation already runs with it.
        core->SetEnvironment(static_cast<orq::Environment>(environment));
        core->Init();
      },
      "");
  // This wait is not tied to the configuration reply: the routine goes on after the delay whether
  // or not that has arrived.
  co_await plat::Wait(SUBSCRIBE_DELAY);
  if (MessageManager::Instance) {
    for (TeeMessageType t : kTypes) MessageManager::Instance->AddSubcriber(t, this);
    subscribed_ = true;
  }
  // The update reply may outlast this component, so it is delivered through a Ref.
  plat::Ref<ORQCustom> self(this);
  getUpdate(
      "en",
      [self](int forceUpdate, const std::string& link) {
        if (self) self->OnUpdateInfo(forceUpdate, link);
      },
      [] {}, [](long long, const std::string& message) { plat::Log::Error(message); });
  co_await plat::Wait(PROPERTY_DELAY);
  setUserProperty(ORQID_PRESET, plat::AttributionSdk::Get().GetAdid());
}

void ORQCustom::OnUpdateInfo(int forceUpdate, const std::string& link) {
  // Only a forceUpdate of 0 leads to a notice; with any other value, or with no message manager,
  // the reply is dropped.
  if (forceUpdate != 0 || MessageManager::Instance == nullptr) return;
  MessageManager::Instance->SendMessage(Message(
      TeeMessageType::OnNotification,
      {std::string("You There is a new version, do you want to update to add new levels, access the link ") + link}));
}

void ORQCustom::LogLevel(orq::LevelTrackingStatus status) {
  const int level = CurrentLevel();
  plat::Log::Info("Tracking ORQ : level = " + std::to_string(level) + " status = " + orq::ToString(status));
  // Level events use the level being played, while the coin events below are logged against the
  // highest unlocked level.
  orq::ORQAnalytics::LevelLog(level, status, "", "0", "");
}

void ORQCustom::LogEarnCoin(const std::string& source, const std::string& sourceDetail, int amount) {
  plat::Log::Info("Tracking ORQ : LogEarnCoin source = " + source + " sourceDetai = " + sourceDetail +
                  " amount = " + std::to_string(amount));
  orq::ORQAnalytics::ResourceLog(MaxLevel(), orq::FlowType::earn, "coin", source, sourceDetail, amount, "", "0", "");
}

void ORQCustom::LogSpendCoin(const std::string& source, const std::string& sourceDetail, int amount) {
  plat::Log::Info("Tracking ORQ : LogSpendCoin source = " + source + " sourceDetai = " + sourceDetail +
                  " amount = " + std::to_string(amount));
  orq::ORQAnalytics::ResourceLog(MaxLevel(), orq::FlowType::spend, "coin", source, sourceDetail, amount, "", "0",
                                 "");
}

void ORQCustom::OnCoinChange(const Message& message) {
  // The payload is positional: flow, source, detail, amount. For example "earn", "shop", "pack",
  // "50" becomes LogEarnCoin("shop", "pack", 50).
  const std::string flow = message.Text(0), source = message.Text(1), detail = message.Text(2);
  const std::string amountText = message.Text(3);
  int amount = 0;
  const auto [end, ec] = std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
  // The whole text must be one int: "12a" stops early at the letter, empty text gives an error
  // code, and so does a number too large for int.
  if (ec != std::errc() || end != amountText.data() + amountText.size()) {
    // A malformed payload is reported, not tracked with a made-up amount.
    plat::Log::Error("OnCoinChange: amount \"" + amountText + "\" is not a whole number");
    return;
  }
  CloudServiceController* cloud = CloudServiceController::Instance;
  // Any flow other than "earn" is counted as spending.
  if (flow == "earn") {
    LogEarnCoin(source, detail, amount);
    // The cloud event has room for one origin only and receives the detail; the ORQ log gets both
    // source and detail.
    if (cloud) cloud->LogEarn("Coin", amount, detail);
  } else {
    LogSpendCoin(source, detail, amount);
    if (cloud) cloud->LogSpend("Coin", amount, detail);
  }
}

void ORQCustom::Handle(const Message& message) {
  // May be null; the ORQ tracking below goes ahead without it.
  CloudServiceController* cloud = CloudServiceController::Instance;
  switch (message.type) {
    case TeeMessageType::OnCoinChange:
      OnCoinChange(message);
      break;
    case TeeMessageType::OnGameStart:
      LogLevel(orq::LevelTrackingStatus::start);
      if (cloud) cloud->LogLevelStart();
      break;
    case TeeMessageType::OnGameLose:
      LogLevel(orq::LevelTrackingStatus::lose);
      if (cloud) cloud->LogLevelEnd();
      break;
    // Quitting is reported to ORQ only; no cloud level-end event is sent for it.
    case TeeMessageType::OnQuitLevel:
      LogLevel(orq::LevelTrackingStatus::quit);
      break;
    default:
      break;
  }
}

}  // namespace game
