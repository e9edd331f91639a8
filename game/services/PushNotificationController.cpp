/*
 * Prepares local notifications once per component, then schedules two evening reminders. The first
 * enable starts a coroutine that sets up the channels, waits, subscribes to the loading message,
 * waits again and schedules. When a loading-completed message arrives, Handle cancels the
 * reminders by the ids 1 and 3 that InitLocalPush gave them, so the two places must change
 * together. Sending and cancelling both go through the manager pointer and do nothing while it is
 * null.
 */
#include "game/services/PushNotificationController.h"

#include <ctime>

#include "game/play/MessageManager.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/LocalNotificationManager.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/WallClock.h"

namespace game {

namespace {

plat::NotificationChannel Channel(const char* id, const char* name, const char* description) {
  plat::NotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = description;
  c.style = plat::NotificationChannel::Style::Popup;
  c.showsBadge = true;
  c.showLights = false;
  c.vibrates = true;
  c.vibrationPattern = {0, 100};
  c.importance = plat::NotificationChannel::Importance::Default;
  c.lockScreenVisibility = plat::NotificationChannel::Visibility::Public;
  return c;
}

}  // namespace

// Later enables return at once, so the channels, the subscription and the reminders are not set up
// twice.
void PushNotificationController::OnEnable() {
  if (started_) return;
  started_ = true;
  StartCoroutine(SetUp());
}

void PushNotificationController::OnDestroy() {
  // Unsubscribes only if SetUp got as far as subscribing, and allows for the message manager
  // having gone first.
  if (subscribed_ && MessageManager::Instance) {
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnLoadingCompleted, this);
  }
}

plat::Routine PushNotificationController::SetUp() {
  manager = GetComponent<plat::LocalNotificationManager>();
  if (manager != nullptr) {
    manager->Initialize({Channel(ChannelId, "Default Game Channel", "Generic notifications"),
                         Channel(NewsChannelId, "News Channel", "News feed notifications"),
                         Channel(ReminderChannelId, "Reminder Channel", "Reminder notifications")});
    manager->DismissAllNotifications();
  }
  co_await plat::Wait(SUBSCRIBE_DELAY);
  if (MessageManager::Instance) {
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnLoadingCompleted, this);
    subscribed_ = true;
  }
  // With both waits at 7 s, the reminders are scheduled about 14 s after the first enable. A load
  // that completes between the two waits cancels before anything is scheduled in this run, and the
  // scheduling still follows.
  co_await plat::Wait(SCHEDULE_DELAY);
  InitLocalPush();
}

std::chrono::system_clock::time_point PushNotificationController::EveningAfter(
    std::chrono::system_clock::time_point now, int days) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The day may run past the end of the month, because mktime normalises it: 31 January plus 1
  // gives day 32, which becomes 1 February. The hour of now plays no part, so at 23:00 the
  // reminder for one day later is 21 hours away, not 24.
  local.tm_mday += days;
  local.tm_hour = REMINDER_HOUR;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_isdst = -1;  // let the zone decide for the target day
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

void PushNotificationController::InitLocalPush() {
  plat::Log::Info("đặt thông báo sau 1p");
  const auto now = plat::WallClock::Now();
  // The day offset also serves as badge number and id, here 1 and below 3.
  SendNotification(plat::Localization::Get("notify_affter_1_day_title"),
                   plat::Localization::Get("notify_affter_1_day_description"), EveningAfter(now, 1), 1, false, 1,
                   ChannelId, "icon_small", "icon_big");
  SendNotification(plat::Localization::Get("notify_affter_3_day_title"),
                   plat::Localization::Get("notify_affter_3_day_description"), EveningAfter(now, 3), 3, false, 3,
                   ChannelId, "icon_small", "icon_big");
}

void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  std::chrono::system_clock::time_point deliveryTime,
                                                  std::optional<int> badgeNumber, bool reschedule, int id,
                                                  const std::string& channelId, const std::string& smallIcon,
                                                  const std::string& largeIcon) {
  if (manager == nullptr) return;
  auto notification = manager->CreateNotification();
  if (!notification) return;
  notification->title = title;
  notification->body = body;
  // An empty channel id falls back to the default game channel.
  notification->group = channelId.empty() ? ChannelId : channelId;
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  // Without a badge number the notification keeps whatever value it was created with.
  if (badgeNumber) notification->badgeNumber = badgeNumber;
  notification->id = id;
  // The reschedule flag lives on the pending entry, so it is set only when scheduling returns one.
  if (plat::PendingNotification* pending = manager->ScheduleNotification(notification)) {
    pending->Reschedule = reschedule;
  }
}

void PushNotificationController::CancelNotification(int notificationId) {
  if (manager != nullptr) manager->CancelNotification(notificationId);
}

void PushNotificationController::Handle(const Message& message) {
  if (message.type != TeeMessageType::OnLoadingCompleted) return;
  CancelNotification(1);
  CancelNotification(3);
}

}  // namespace game
