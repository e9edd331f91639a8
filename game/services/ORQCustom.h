#pragma once
// Starts the ORQ SDK for this game (environment from the SDK's configuration, login, update
// notice, attribution id) and turns bus events into level and coin analytics.
#include <functional>
#include <string>

#include "game/play/IMessageHandle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"
#include "sdk/analytics/AnalyticsEnums.h"

namespace game {

class ORQCustom : public plat::SingleInstance<ORQCustom>, public IMessageHandle {
 public:
  static inline ORQCustom* Instance = nullptr;
  static constexpr int ORQID_PRESET = 11;  // the "orqid" preset of the SDK's user properties
  static constexpr float SUBSCRIBE_DELAY = 0.5f;
  static constexpr float PROPERTY_DELAY = 5.0f;

  // The SDK's update check and user properties (defaults: the SDK's app and user modules; tests
  // replace them).
  using UpdateInfoCallback = std::function<void(int forceUpdate, const std::string& link)>;
  using UpdateCheck = std::function<void(const std::string& language, UpdateInfoCallback onInfo,
                                         std::function<void()> nothingUpdate,
                                         std::function<void(long long status, const std::string& message)> onError)>;
  UpdateCheck getUpdate;
  std::function<void(int preset, const std::string& value)> setUserProperty;

  void LogLevel(orq::LevelTrackingStatus status);
  void LogEarnCoin(const std::string& source, const std::string& sourceDetail, int amount);
  void LogSpendCoin(const std::string& source, const std::string& sourceDetail, int amount);
  void Handle(const Message& message) override;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  plat::Routine StartUp();
  void OnUpdateInfo(int forceUpdate, const std::string& link);
  void OnCoinChange(const Message& message);

  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
