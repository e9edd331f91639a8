/*
 * Keeps the pending notifications in memory and mirrors them to a JSON file. Initialize must come
 * first: it loads the stored list, and until then creating and scheduling return null. Scheduling
 * or cancelling an entry writes the whole list again. Nothing here delivers a notification or
 * drops one whose time has passed.
 */
#include "platform/standins/LocalNotificationManager.h"

#include <algorithm>

#include "platform/standins/ServiceLog.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"

namespace plat {

namespace {

int64_t ToSeconds(std::chrono::system_clock::time_point t) {
  // Fractions are cut off, so 10.9 seconds is stored as 10 and a reloaded time is a whole second.
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

std::string LocalNotificationManager::StorePath() {
  return DataFolder::PersistentDataPath() + "standins/notifications.json";
}

void LocalNotificationManager::Initialize(const std::vector<NotificationChannel>& channels) {
  channels_ = channels;
  initialized_ = true;
  // Replaces the list in memory, so a repeated Initialize starts from what the file holds.
  Load();
  json::Value ids = json::Value::array();
  for (const auto& c : channels_) ids.push_back(c.id);
  ServiceLog::Append("notifications", json::Dump(json::Value{{"event", "initialize"}, {"channels", ids}}));
}

void LocalNotificationManager::DismissAllNotifications() {
  ++dismissals_;
  ServiceLog::Append("notifications", R"({"event":"dismiss_all"})");
}

std::shared_ptr<GameNotification> LocalNotificationManager::CreateNotification() {
  if (!initialized_) return nullptr;
  return std::make_shared<GameNotification>();
}

PendingNotification* LocalNotificationManager::ScheduleNotification(const std::shared_ptr<GameNotification>& n) {
  if (!initialized_ || !n) return nullptr;
  // The check on n->id matters: two empty optionals compare equal, so without it a notification
  // with no id would remove all the others that have none.
  if (n->id) std::erase_if(pending_, [&](const auto& p) { return p.notification.id == n->id; });
  // Stored as a copy, so later changes to n don't reach the list.
  pending_.push_back(PendingNotification{*n, false});
  Store();
  ServiceLog::Append("notifications", json::Dump(json::Value{{"event", "schedule"},
                                                             {"id", n->id.value_or(-1)},
                                                             {"channel", n->group},
                                                             {"deliveryTime", ToSeconds(n->deliveryTime)},
                                                             {"title", n->title}}));
  // Points into the vector, so the next schedule, cancel or load may leave it dangling.
  return &pending_.back();
}

void LocalNotificationManager::CancelNotification(int id) {
  const auto before = pending_.size();
  // An entry without an id never equals a number, so it stays.
  std::erase_if(pending_, [id](const auto& p) { return p.notification.id == id; });
  // Also keeps a cancel before Initialize from overwriting the file with an empty list.
  if (pending_.size() != before) Store();
  ServiceLog::Append("notifications", json::Dump(json::Value{{"event", "cancel"}, {"id", id}}));
}

void LocalNotificationManager::Load() {
  pending_.clear();
  if (!DataFolder::Exists(StorePath())) return;
  try {
    const json::Value root = json::Parse(DataFolder::ReadAllText(StorePath()));
    for (const auto& e : root) {
      PendingNotification p;
      if (e.contains("id")) p.notification.id = e["id"].get<int>();
      p.notification.title = e.value("title", "");
      p.notification.body = e.value("body", "");
      p.notification.group = e.value("group", "");
      p.notification.smallIcon = e.value("smallIcon", "");
      p.notification.largeIcon = e.value("largeIcon", "");
      p.notification.deliveryTime = std::chrono::system_clock::time_point(std::chrono::seconds(e.value("deliveryTime", 0LL)));
      if (e.contains("badge")) p.notification.badgeNumber = e["badge"].get<int>();
      p.Reschedule = e.value("reschedule", false);
      pending_.push_back(std::move(p));
    }
  } catch (const std::exception& ex) {
    Log::Warning(std::string("notification stand-in: pending list unreadable, starting empty: ") + ex.what());
    // One bad entry discards those already read too; the file itself stays until the next Store.
    pending_.clear();
  }
}

void LocalNotificationManager::Store() const {
  json::Value root = json::Value::array();
  for (const auto& p : pending_) {
    json::Value e = {{"title", p.notification.title},     {"body", p.notification.body},
                     {"group", p.notification.group},     {"smallIcon", p.notification.smallIcon},
                     {"largeIcon", p.notification.largeIcon}, {"deliveryTime", ToSeconds(p.notification.deliveryTime)},
                     {"reschedule", p.Reschedule}};
    // Left out when unset, so Load can tell no id from an id of 0.
    if (p.notification.id) e["id"] = *p.notification.id;
    if (p.notification.badgeNumber) e["badge"] = *p.notification.badgeNumber;
    root.push_back(std::move(e));
  }
  try {
    DataFolder::WriteAllText(StorePath(), json::Dump(root, true));
  } catch (const std::exception& ex) {
    // The list in memory still stands, and the next Store writes all of it again.
    Log::Warning(std::string("notification stand-in: could not keep the pending list: ") + ex.what());
  }
}

}  // namespace plat
