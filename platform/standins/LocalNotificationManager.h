#pragma once
// Stand-in local notification manager (a component): channels, scheduling, cancelling and
// dismissing. Pending notifications are kept in <data>/standins/notifications.json so they
// outlive the run, as the device's own list would.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace plat {

struct NotificationChannel {
  enum class Style { None, Popup };
  enum class Importance { Low, Default, High };
  enum class Visibility { Private, Public, Secret };
  std::string id, name, description;
  Style style = Style::Popup;
  bool showsBadge = true, showLights = false, vibrates = true;
  std::vector<int> vibrationPattern;  // milliseconds
  Importance importance = Importance::Default;
  Visibility lockScreenVisibility = Visibility::Public;
};

struct GameNotification {
  std::optional<int> id;
  std::string title, body, group, smallIcon, largeIcon;
  std::chrono::system_clock::time_point deliveryTime{};
  std::optional<int> badgeNumber;
};

struct PendingNotification {
  GameNotification notification;
  bool Reschedule = false;
};

class LocalNotificationManager : public Component {
 public:
  void Initialize(const std::vector<NotificationChannel>& channels);
  bool Initialized() const { return initialized_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  void DismissAllNotifications();
  int dismissCount() const { return dismissals_; }

  // Null before Initialize.
  std::shared_ptr<GameNotification> CreateNotification();
  // Replaces a pending notification of the same id; null when not initialised.
  PendingNotification* ScheduleNotification(const std::shared_ptr<GameNotification>& notification);
  void CancelNotification(int id);
  const std::vector<PendingNotification>& pending() const { return pending_; }

  static std::string StorePath();

 private:
  void Load();
  void Store() const;

  bool initialized_ = false;
  int dismissals_ = 0;
  std::vector<NotificationChannel> channels_;
  std::vector<PendingNotification> pending_;
};

}  // namespace plat
