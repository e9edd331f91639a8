#pragma once
// Reminder notifications: three channels at start, reminders for tomorrow evening and three days
// later, cancelled again by the next finished scene load.
#include <chrono>
#include <optional>
#include <string>

#include "game/play/IMessageHandle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace plat {
class LocalNotificationManager;
}

namespace game {

class PushNotificationController : public plat::Component, public IMessageHandle {
 public:
  static constexpr const char* ChannelId = "game_channel0";
  static constexpr const char* ReminderChannelId = "reminder_channel1";
  static constexpr const char* NewsChannelId = "news_channel2";
  static constexpr float SUBSCRIBE_DELAY = 7.0f;
  static constexpr float SCHEDULE_DELAY = 7.0f;
  static constexpr int REMINDER_HOUR = 20;

  plat::LocalNotificationManager* manager = nullptr;

  void SendNotification(const std::string& title, const std::string& body,
                        std::chrono::system_clock::time_point deliveryTime, std::optional<int> badgeNumber,
                        bool reschedule, int id, const std::string& channelId, const std::string& smallIcon,
                        const std::string& largeIcon);
  void CancelNotification(int notificationId);
  void InitLocalPush();
  void Handle(const Message& message) override;

  // Local date of `now` plus `days`, at 20:00:00 local time.
  static std::chrono::system_clock::time_point EveningAfter(std::chrono::system_clock::time_point now, int days);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  plat::Routine SetUp();
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
