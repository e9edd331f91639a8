// Reminder notifications: channels, the two delivery times, cancellation by scene loads.
#include <gtest/gtest.h>

#include <ctime>

#include "ServicesFixture.h"
#include "game/play/MessageManager.h"
#include "game/services/PushNotificationController.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/LocalNotificationManager.h"
#include "platform/system/WallClock.h"

namespace servicestest {
namespace {

// Breaks a time point down into local calendar fields, so that the tests can ask for eight in the
// evening whatever the time zone of the machine. tm_mon counts from 0, which makes March 2.
std::tm Local(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

class PushNotificationControllerTest : public ServicesFixture {
 protected:
  // The bus comes first, and the notification manager sits on the same object as the controller
  // and is added before it.
  void Create() {
    plat::GameObject::Create("Bus")->AddComponent<game::MessageManager>();
    auto* obj = plat::GameObject::Create("Push");
    manager = obj->AddComponent<plat::LocalNotificationManager>();
    push = obj->AddComponent<game::PushNotificationController>();
  }
  // Finds a waiting notification by id, or gives null. The result points into the manager's list,
  // so use it before that list changes.
  const plat::PendingNotification* Pending(int id) const {
    for (const auto& p : manager->pending()) {
      if (p.notification.id == id) return &p;
    }
    return nullptr;
  }
  void LoadingCompleted() {
    game::MessageManager::Instance->SendMessage(game::Message(game::TeeMessageType::OnLoadingCompleted));
  }
  plat::LocalNotificationManager* manager = nullptr;
  game::PushNotificationController* push = nullptr;
};

TEST_F(PushNotificationControllerTest, ChannelsAtStartInTheirOrder) {
  Create();
  runner.RunFrames(1);
  ASSERT_EQ(manager->channels().size(), 3u);
  // The ids are expected in creation order, which is not the order of the digits at their ends: 0,
  // 2, 1.
  EXPECT_EQ(manager->channels()[0].id, "game_channel0");
  EXPECT_EQ(manager->channels()[1].id, "news_channel2");
  EXPECT_EQ(manager->channels()[2].id, "reminder_channel1");
  EXPECT_EQ(manager->channels()[2].name, "Reminder Channel");
  EXPECT_EQ(manager->channels()[0].vibrationPattern, (std::vector<int>{0, 100}));
  EXPECT_EQ(manager->dismissCount(), 1);
}

TEST_F(PushNotificationControllerTest, RemindersForTomorrowAndInThreeDaysAtEightInTheEvening) {
  // One start after eight in the evening and one before it. Days are counted by calendar date, not
  // in steps of 24 hours: from 10 March 21:30 the first reminder is 22.5 hours away, from 08:30 it
  // is 35.5, and both fall on 11 March at 20:00.
  for (int startHour : {21, 8}) {
    SCOPED_TRACE(startHour);
    if (startHour == 8) Restart();
    // Pinned after Restart, because SetUp pins the clock to noon itself, and before Create, so
    // that the controller sees this hour from its first frame.
    plat::WallClock::Pin(LocalTime(2025, 3, 10, startHour, 30));
    Create();
    // Nothing is scheduled at 13.9 s and both reminders are there at 14.1 s.
    runner.RunSeconds(13.9);
    EXPECT_TRUE(manager->pending().empty());
    runner.RunSeconds(0.2);
    EXPECT_TRUE(LogContains("đặt thông báo sau 1p"));
    const auto* one = Pending(1);
    const auto* three = Pending(3);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    const std::tm a = Local(one->notification.deliveryTime), b = Local(three->notification.deliveryTime);
    EXPECT_EQ(a.tm_mday, 11);
    EXPECT_EQ(b.tm_mday, 13);
    for (const std::tm& t : {a, b}) {
      EXPECT_EQ(t.tm_mon, 2);
      EXPECT_EQ(t.tm_hour, 20);
      EXPECT_EQ(t.tm_min, 0);
      EXPECT_EQ(t.tm_sec, 0);
    }
    EXPECT_EQ(one->notification.badgeNumber, 1);
    EXPECT_EQ(three->notification.badgeNumber, 3);
    EXPECT_EQ(one->notification.group, "game_channel0");
    EXPECT_EQ(one->notification.smallIcon, "icon_small");
    EXPECT_EQ(one->notification.largeIcon, "icon_big");
    EXPECT_FALSE(one->Reschedule);
  }
}

TEST_F(PushNotificationControllerTest, EveningAfterCrossesTheMonthEnd) {
  // 2025 is not a leap year, so three days on from 27 February run over the 28th and 1 March to 2
  // March.
  const std::tm t = Local(game::PushNotificationController::EveningAfter(LocalTime(2025, 2, 27, 23, 59), 3));
  EXPECT_EQ(t.tm_mon, 2);
  EXPECT_EQ(t.tm_mday, 2);
  EXPECT_EQ(t.tm_hour, 20);
}

TEST_F(PushNotificationControllerTest, ASceneLoadAfterTheSubscriptionCancelsBothReminders) {
  Create();
  runner.RunSeconds(1);
  LoadingCompleted();  // the splash's own load: before the subscription
  // Brings the run to 15 s, past the scheduling at 14 s. Both reminders are waiting, so the load
  // at 1 s had no effect on them.
  runner.RunSeconds(14);
  ASSERT_EQ(manager->pending().size(), 2u);
  runner.RunSeconds(6);  // the player starts a level 20 s after launch
  LoadingCompleted();
  // No frame runs after the message: the cancellation happens while it is being sent.
  EXPECT_TRUE(manager->pending().empty());
}

TEST_F(PushNotificationControllerTest, PendingRemindersOutliveTheRun) {
  Create();
  runner.RunSeconds(14.1);
  ASSERT_EQ(manager->pending().size(), 2u);
  // What the next run's manager finds in the data folder.
  auto* again = plat::GameObject::Create("Later")->AddComponent<plat::LocalNotificationManager>();
  // A second manager in the same engine shares the data folder and must read back both entries in
  // the same order, with delivery times that compare exactly equal to the originals.
  again->Initialize({});
  ASSERT_EQ(again->pending().size(), 2u);
  EXPECT_EQ(again->pending()[1].notification.id, 3);
  EXPECT_EQ(again->pending()[1].notification.deliveryTime, manager->pending()[1].notification.deliveryTime);
}

}  // namespace
}  // namespace servicestest
