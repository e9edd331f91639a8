// The notice pop-up's look: text, fade in, OK through a pointer press, fade out and removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServicesFixture.h"
#include "game/play/MessageManager.h"
#include "game/services/NoticePopUp.h"
#include "game/services/Notification.h"
#include "game/services/NotificationController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/UiRaycast.h"
#include "platform/input/UiRaycastTarget.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/system/Localization.h"
#include "platform/ui/Button.h"

namespace servicestest {
namespace {

// Creates the message bus and the notification controller on one object. Tests then send a
// notification over the bus and inspect the pop-up that appears, rather than building one
// directly.
class NoticePopUpTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Fixes the screen at the reference size, so the pointer positions in the tests do not depend
    // on an earlier resolution.
    plat::Screen::SetResolution(plat::Screen::kReferenceWidth, plat::Screen::kReferenceHeight);
  }
  void TearDown() override {
    ServicesFixture::TearDown();
  }
  // With inCanvas false the controller's safeArea is left unset, which is the case where the
  // pop-up needs a canvas of its own.
  void Create(bool inCanvas) {
    auto* root = plat::GameObject::Create("Systems");
    bus = root->AddComponent<game::MessageManager>();
    controller = root->AddComponent<game::NotificationController>();
    if (inCanvas) {
      plat::GameObject* canvas = plat::GameObject::Create("Overlay");
      canvas->AddComponent<plat::Canvas>();
      plat::DontDestroyOnLoad(canvas);  // like the game's overlay, it outlives the scenes
      plat::GameObject* safe = plat::GameObject::Create("SafeArea", canvas->transform());
      safe->AddComponent<plat::RectTransform>()->StretchToParent();
      controller->safeArea = safe->transform();
    }
    controller->noticeTemplate = game::NoticePopUp::Template();
    // Lets the new components start before the first message is sent. The template and safe area
    // are assigned before this, so they are ready by then.
    runner.RunSeconds(0.6);
  }
  // Returns null when no pop-up came up, so callers must check the result before using it.
  game::NoticePopUp* Notify(const std::string& text) {
    bus->SendMessage(game::Message(game::TeeMessageType::OnNotification, {text}));
    runner.RunFrames(2);
    auto all = plat::GameObject::FindObjectsOfType<game::NoticePopUp>();
    return all.empty() ? nullptr : all.back();
  }
  // Press and release fall in separate frames at the middle of the object's rectangle, so the
  // button is reached through pointer input and not by calling its handler.
  void Press(const plat::GameObject* g) {
    const plat::Rect r = g->GetComponent<plat::RectTransform>()->GetScreenRect();
    plat::Input::InjectPointerDown(r.x + r.width / 2, r.y + r.height / 2);
    runner.RunFrames(1);
    plat::Input::InjectPointerUp(r.x + r.width / 2, r.y + r.height / 2);
    runner.RunFrames(1);
  }
  game::MessageManager* bus = nullptr;
  game::NotificationController* controller = nullptr;
};

TEST_F(NoticePopUpTest, ShowsTheTextFadesInAndClosesThroughOk) {
  Create(true);
  game::NoticePopUp* popup = Notify("You got a new skin!");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform()->parent(), controller->safeArea);
  EXPECT_EQ(popup->gameObject()->GetComponent<plat::Canvas>(), nullptr);
  EXPECT_EQ(popup->label->text, "You got a new skin!");
  // Only the two frames of Notify have passed, so the fade-in must still be under way.
  EXPECT_LT(popup->group->alpha, 1);
  runner.RunSeconds(game::NoticePopUp::kInSeconds + 0.05);
  EXPECT_FLOAT_EQ(popup->group->alpha, 1);
  EXPECT_NEAR(popup->panel->localScale.x, 1, 1e-4);

  int ran = 0;
  popup->notice->OnCLickOkAction = [&ran] { ++ran; };
  Press(popup->okButton->gameObject());
  EXPECT_EQ(ran, 1);
  // The Ref turns false once the object is destroyed, whereas the raw popup pointer must not be
  // used after that.
  plat::Ref<plat::GameObject> obj(popup->gameObject());
  Press(popup->okButton->gameObject());  // a second press while it fades does nothing more
  EXPECT_EQ(ran, 1);
  runner.RunSeconds(game::Notification::CLOSE_DELAY + 0.05);
  EXPECT_FALSE(obj);
}

TEST_F(NoticePopUpTest, IsModalAndGoesWhenTheRoundEndsOrTheScreenChanges) {
  // The scenes are empty: they exist only so that there is one to leave and another to change to.
  plat::SceneManager::Register("Level", [](plat::Scene&) {});
  plat::SceneManager::Register("Menu", [](plat::Scene&) {});
  plat::SceneManager::LoadScene("Level");
  Create(true);
  struct Case {
    const char* what;
    game::TeeMessageType result;  // OnNotification: load another scene instead
  };
  // The screen change comes last because it leaves Menu loaded; the two round results are sent
  // while Level is still current.
  for (const Case c : {Case{"round won", game::TeeMessageType::OnGameWin}, Case{"round lost", game::TeeMessageType::OnGameLose},
                       Case{"screen changed", game::TeeMessageType::OnNotification}}) {
    game::NoticePopUp* popup = Notify(plat::Localization::Get("notifi_no_ads_reward"));
    ASSERT_NE(popup, nullptr) << c.what;
    // Presses anywhere on the screen stay on the notice, away from the level beneath.
    for (plat::Vector2 p : {plat::Vector2{20, 20}, plat::Vector2{540, 960}, plat::Vector2{1060, 1900}}) {
      auto hits = plat::UiRaycast::RaycastAll(p);
      EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const plat::UiRaycastTarget* t) { return t->blocksWorld; }))
          << c.what;
    }
    plat::Ref<plat::GameObject> obj(popup->gameObject());
    // Declared per case and captured by reference, so the count must be read before the iteration
    // ends. Exactly 1 also rules out the action running again during the fade.
    int ran = 0;
    popup->notice->OnCLickOkAction = [&ran] { ++ran; };
    if (c.result == game::TeeMessageType::OnNotification)
      plat::SceneManager::LoadScene("Menu");
    else
      bus->SendMessage(game::Message(c.result));
    // Waits a little beyond the closing delay, so the object has had time to be removed.
    runner.RunSeconds(game::Notification::CLOSE_DELAY + 0.1);
    EXPECT_FALSE(obj) << c.what;
    EXPECT_EQ(ran, 1) << c.what << ": dismissed like OK";
  }
}

TEST_F(NoticePopUpTest, OutsideACanvasItBringsItsOwn) {
  // No safe area is given, so the pop-up has no canvas above it to draw on.
  Create(false);
  game::NoticePopUp* popup = Notify("hello");
  ASSERT_NE(popup, nullptr);
  auto* canvas = popup->gameObject()->GetComponent<plat::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Its own canvas takes the fallback sorting order, as there is no overlay to place it among
  // other screens.
  EXPECT_EQ(canvas->sortingOrder, game::NoticePopUp::kFallbackSortingOrder);
  EXPECT_EQ(popup->label->text, "hello");
}

}  // namespace
}  // namespace servicestest
