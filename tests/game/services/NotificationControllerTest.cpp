// Notice pop-ups from OnNotification messages.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/play/MessageManager.h"
#include "game/services/Notification.h"
#include "game/services/NotificationController.h"
#include "platform/engine/GameObject.h"

namespace servicestest {
namespace {

class NotificationControllerTest : public ServicesFixture {
 protected:
  void Create(bool withTemplate) {
    auto* root = plat::GameObject::Create("Systems");
    bus = root->AddComponent<game::MessageManager>();
    controller = root->AddComponent<game::NotificationController>();
    controller->safeArea = plat::GameObject::Create("SafeArea")->transform();
    // Leaving noticeTemplate unset puts the controller in the state the missing-asset test needs:
    // it has nothing to build a pop-up from.
    if (withTemplate) {
      controller->noticeTemplate = [](plat::Transform* parent) {
        auto* obj = plat::GameObject::Create("Notice", parent);
        obj->AddComponent<game::Notification>();
        return obj;
      };
    }
  }
  void Notify(const std::string& text) {
    bus->SendMessage(game::Message(game::TeeMessageType::OnNotification, {text}));
  }
  game::MessageManager* bus = nullptr;
  game::NotificationController* controller = nullptr;
};

TEST_F(NotificationControllerTest, EachMessageAfterHalfASecondGivesOnePopUp) {
  Create(true);
  // Sent before any time has run, so nobody receives it. It shows up neither among the two
  // children nor in the count of two received-message log lines below.
  Notify("too early");
  runner.RunSeconds(0.6);
  Notify("first");
  Notify("second");
  runner.RunFrames(2);
  ASSERT_EQ(controller->safeArea->childCount(), 2);
  // Children keep the order in which the messages were sent, so index 0 is the older notice.
  EXPECT_EQ(controller->safeArea->GetChild(0)->gameObject()->GetComponent<game::Notification>()->description, "first");
  EXPECT_EQ(controller->safeArea->GetChild(1)->gameObject()->GetComponent<game::Notification>()->description, "second");
  EXPECT_TRUE(LogContains("Hiện thị thông báo : first"));
  EXPECT_EQ(LogCount("Nhận được message thông báo "), 2);
}

TEST_F(NotificationControllerTest, MissingAssetDropsTheNotice) {
  Create(false);
  runner.RunSeconds(0.6);
  Notify("lost");
  runner.RunFrames(2);
  EXPECT_EQ(controller->safeArea->childCount(), 0);
  EXPECT_TRUE(LogContains("Asset not exits"));
}

TEST_F(NotificationControllerTest, OkRunsTheActionAndClosesAfterATenthOfASecond) {
  Create(true);
  runner.RunSeconds(0.6);
  Notify("hello");
  runner.RunFrames(2);
  auto* n = controller->safeArea->GetChild(0)->gameObject()->GetComponent<game::Notification>();
  int ran = 0;
  n->OnCLickOkAction = [&ran] { ++ran; };
  n->OnClickOk();
  EXPECT_EQ(ran, 1);
  // The click has already run the action synchronously, before any frame. After 0.05 s the pop-up
  // is still there; another 0.1 s makes 0.15 s in total, past the tenth of a second, and it is
  // gone.
  runner.RunSeconds(0.05);
  EXPECT_EQ(controller->safeArea->childCount(), 1);
  runner.RunSeconds(0.1);
  EXPECT_EQ(controller->safeArea->childCount(), 0);
}

}  // namespace
}  // namespace servicestest
