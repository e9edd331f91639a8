/*
 * Shows in-house ads from a filled cache and checks their views, callbacks, events and the reports
 * sent to the server. InhouseShowTest prepares one controller with a portrait picture, an icon and
 * a portrait video; AdFacadeTest adds a network and the facade that picks between the two. The
 * facade asks the server for the ad source first, so its tests wait for the outcome, whereas a
 * show made on the controller has its view at once. Countdowns advance with the runner's frames.
 */
#include <gtest/gtest.h>

#include "AdsTestBase.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/CustomAdsController.h"
#include "sdk/ads/ORQAdsEventController.h"
#include "sdk/ads/ORQAdsIcon.h"
#include "sdk/ads/ORQInterstitialAds.h"
#include "sdk/ads/ORQVideoAds.h"

namespace orq::test {

namespace {

// A mediation provider stand-in.
class FakeNetworkAds : public plat::Component, public IAdsInterface {
 public:
  // One switch for both kinds of ad; the facade reads it to decide whether this network can be
  // used.
  bool ready = false;
  int interstitials = 0, videos = 0;
  bool IsVideoRewardAdsReady() override { return ready; }
  bool IsInterstitialAdsReady() override { return ready; }
  void LoadRewardedVideo() override {}
  void LoadInterstitial() override {}
  // Pays the reward at once and ignores the close callback, so a reward count of one is reached
  // without a view.
  void ShowVideoAds(std::function<void()> reward, std::function<void()>) override {
    ++videos;
    if (reward) reward();
  }
  // The callback is dropped, so when a facade test sees its completion count go up, the facade
  // itself made that call.
  void ShowInterstitial(std::function<void()>) override { ++interstitials; }
};

}  // namespace

class InhouseShowTest : public AdsTestBase {
 protected:
  void SetUp() override {
    AdsTestBase::SetUp();
    // Written before the controller starts, so the three ads are available without a download.
    // There is no banner among them, which the test for a missing kind depends on.
    for (const char* n : {"p.png", "i.png", "v.mp4"}) PutCached(n, "bytes of " + std::string(n));
    SeedCampaign(R"([{"type":4,"url":"/api/ads/media/p.png","name":"p.png","installLink":"https://store/p"},
                     {"type":1,"url":"/api/ads/media/i.png","name":"i.png","installLink":"https://store/i"},
                     {"type":6,"url":"/api/ads/media/v.mp4","name":"v.mp4","installLink":"https://store/v"}])");
    controller = CreateController();
    ASSERT_TRUE(Settle(controller));
  }
  // Act 1 is reported for a show and act 2 for a click on the ad.
  int Reports(int act) const {
    int n = 0;
    for (const auto& r : server->AdInteractions()) n += r.act == act;
    return n;
  }
  // Gives null when no such view exists, which is how the tests see that one was closed or not
  // opened.
  template <class View>
  View* FindView() {
    return plat::GameObject::FindObjectOfType<View>();
  }
  AdInhouseController* controller = nullptr;
};

TEST_F(InhouseShowTest, InterstitialCountsDownThenClosesOnce) {
  std::vector<std::string> texts;
  int closed = 0, closeEvents = 0;
  AdInhouseController::OnAdCloseEvent.Add([&](const ORQAdsData&) { ++closeEvents; });
  controller->ShowInterstitial([&] { ++closed; });
  auto* view = FindView<ORQInterstitialAds>();
  ASSERT_NE(view, nullptr);
  // Attached before the first frame, so the starting text "5" is caught too. Texts are gathered
  // while the close button is hidden, that is, during the countdown.
  view->onStateChanged = [&](ORQInterstitialAds& v) {
    if (!v.closeBtnVisible) texts.push_back(v.countDownText);
  };
  runner.RunFrames(1);
  EXPECT_TRUE(view->adsImageVisible);
  EXPECT_EQ(view->adsImageBytes, "bytes of p.png");
  view->OnClickClose();
  EXPECT_EQ(closed, 0) << "the close button is hidden during the countdown";
  // Five seconds of countdown and a little more, so that rounding in the frame times cannot leave
  // it just short of the end.
  runner.RunSeconds(5.1);
  EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(view->closeBtnVisible);
  EXPECT_FALSE(view->countDownCircleVisible);
  view->OnClickAds();
  EXPECT_EQ(plat::UrlOpener::LastOpened(), "https://store/p");
  view->OnClickClose();
  // A second close before the view is gone must not run the callback or the event again.
  view->OnClickClose();
  // The view is looked up after one more frame, which gives its removal time to take effect.
  runner.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(FindView<ORQInterstitialAds>(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Reports(1) == 1 && Reports(2) == 1; }));
  EXPECT_EQ(CountRequests("GET", "/api/ads/load"), 1) << "every show refreshes its kind";
}

TEST_F(InhouseShowTest, VideoPaysTheRewardWhenTheCountdownEndsBeforeClosing) {
  int rewards = 0, closed = 0;
  controller->ShowVideoAds([&] { ++rewards; }, [&] { ++closed; });
  auto* view = FindView<ORQVideoAds>();
  ASSERT_NE(view, nullptr);
  runner.RunFrames(1);
  EXPECT_TRUE(view->playing);
  EXPECT_EQ(view->countDownText, "15");
  // Stays short of the 15 second countdown; the further 0.6 brings it to 15.1 and past the end.
  // The reward is due at that moment, with the view still open, and closing it later must not pay
  // twice.
  runner.RunSeconds(14.5);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(view->closeBtnVisible);
  runner.RunSeconds(0.6);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(view->closeBtnVisible);
  EXPECT_TRUE(view->installBtnVisible);
  EXPECT_EQ(closed, 0);
  view->OnClickClose();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 1);
}

TEST_F(InhouseShowTest, MissingKindRaisesLoadFailAndStillRefreshes) {
  std::vector<std::string> failures;
  AdInhouseController::OnAdLoadFailEvent.Add([&](const AdsFailure& f) { failures.push_back(f.message); });
  bool opened = false;
  // The failure is raised inside this call, since no frame runs before the check. A refresh
  // request still goes out, but no show is reported.
  controller->ShowAd(ORQAdsType::Banner, [&](const ORQAdsData&) { opened = true; });
  EXPECT_EQ(failures, (std::vector<std::string>{"Load Ad Banner failed"}));
  EXPECT_FALSE(opened);
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("GET", "/api/ads/load") == 1; }));
  EXPECT_EQ(Reports(1), 0);
}

TEST_F(InhouseShowTest, FailingOpenerRaisesOpenFailAndTheShowIsStillReported) {
  plat::GameObject::Create("events")->AddComponent<ORQAdsEventController>();
  std::string failure;
  AdInhouseController::OnAdOpenFailEvent.Add([&](const ORQAdsData&, const AdsFailure& f) { failure = f.message; });
  // ShowAd catches what the opener throws and passes its text on to the event, so the exception
  // does not reach this test. The show counts as reported all the same.
  controller->ShowAd(ORQAdsType::Icon, [](const ORQAdsData&) { throw std::runtime_error("no decoder"); });
  EXPECT_EQ(failure, "no decoder");
  EXPECT_TRUE(LogContains("Open Ad i.png fail: no decoder"));
  ASSERT_TRUE(PumpUntil([&] { return Reports(1) == 1; }));
}

TEST_F(InhouseShowTest, IconAppearsAfterItsDelayAndClickReports) {
  auto* icon = plat::GameObject::Create("icon")->AddComponent<ORQAdsIcon>();
  // The icon waits ten seconds: at 9.9 it is hidden, and at 10.1 it is there.
  runner.RunSeconds(9.9);
  EXPECT_FALSE(icon->iconBackgroundVisible);
  runner.RunSeconds(0.2);
  EXPECT_TRUE(icon->iconBackgroundVisible);
  EXPECT_EQ(icon->adsImageBytes, "bytes of i.png");
  icon->OnClickAds();
  EXPECT_EQ(plat::UrlOpener::LastOpened(), "https://store/i");
  ASSERT_TRUE(PumpUntil([&] { return Reports(1) == 1 && Reports(2) == 1; }));
}

// ---------------------------------------------------------------- facade

class AdFacadeTest : public InhouseShowTest {
 protected:
  // The network goes onto the object before the facade, and its ready flag is set before the frame
  // that starts them, so the facade finds it in place.
  CustomAdsController* Facade(bool networkReady) {
    auto* object = plat::GameObject::Create("ads");
    network = object->AddComponent<FakeNetworkAds>();
    network->ready = networkReady;
    auto* facade = object->AddComponent<CustomAdsController>();
    runner.RunFrames(1);
    return facade;
  }
  // Source 0 stands for in-house and 1 for the networks; type is the ad kind, such as 4 for the
  // portrait picture. Must be set before the show that should follow it.
  void Source(int type, int source) {
    server->ApplySeed(R"({"adSources":[{"type":)" + std::to_string(type) + R"(,"source":)" + std::to_string(source) + "}]}");
  }
  FakeNetworkAds* network = nullptr;
};

TEST_F(AdFacadeTest, InHouseAnswerWithACachedPictureShowsIt) {
  Source(4, 0);
  // The network is ready as well, so its count of zero shows that the server's answer decided, not
  // a lack of choice.
  auto* facade = Facade(true);
  ASSERT_EQ(facade->adOutHouseController.size(), 1u) << "the in-house controller is not a network";
  int completed = 0;
  facade->ShowInterstitial([&] { ++completed; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return completed == 1; }));
  EXPECT_NE(FindView<ORQInterstitialAds>(), nullptr);
  EXPECT_EQ(network->interstitials, 0);
}

TEST_F(AdFacadeTest, InHouseAnswerWithoutPictureOrNetworkLoadsAndWarns) {
  // Without its file the recorded entry no longer counts as available, which leaves neither a
  // picture nor a ready network.
  std::filesystem::remove(mediaDir / "p.png");
  Source(4, 0);
  auto* facade = Facade(false);
  int completed = 0;
  facade->ShowInterstitial([&] { ++completed; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return LogContains("No Ads OutHouse"); }));
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("GET", "/api/ads/load") == 1; }));
  // One load request is right; the extra time would bring a second one to light.
  PumpFor(0.2);
  EXPECT_EQ(CountRequests("GET", "/api/ads/load"), 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(FindView<ORQInterstitialAds>(), nullptr);
}

TEST_F(AdFacadeTest, OutHouseAnswerPrefersAReadyNetwork) {
  Source(4, 1);
  // The cached picture is available here too, so the missing view shows that the network came
  // first.
  auto* facade = Facade(true);
  int completed = 0;
  facade->ShowInterstitial([&] { ++completed; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return completed == 1; }));
  EXPECT_EQ(network->interstitials, 1);
  EXPECT_EQ(FindView<ORQInterstitialAds>(), nullptr);
}

TEST_F(AdFacadeTest, OutHouseAnswerWithoutNetworkFallsBackToTheCachedPicture) {
  Source(4, 1);
  // Here the server's answer cannot be followed: the warning is logged, and the picture is shown
  // instead.
  auto* facade = Facade(false);
  int completed = 0;
  facade->ShowInterstitial([&] { ++completed; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return completed == 1; }));
  EXPECT_TRUE(LogContains("No Ads OutHouse"));
  EXPECT_NE(FindView<ORQInterstitialAds>(), nullptr);
}

TEST_F(AdFacadeTest, VideoDecisionFollowsTheSameRules) {
  Source(6, 0);
  auto* facade = Facade(true);
  int rewards = 0;
  facade->ShowVideoAds([&] { ++rewards; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return FindView<ORQVideoAds>() != nullptr; }));
  EXPECT_EQ(network->videos, 0);
  // The same facade has to act on the new answer, so the source is asked for again and not
  // remembered from the first show.
  Source(6, 1);
  facade->ShowVideoAds([&] { ++rewards; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return network->videos == 1; }));
  // This one reward is the network's, paid at once; the in-house video opened before has not paid
  // yet.
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(facade->IsRewardVideoAdsReady());
  EXPECT_TRUE(facade->CanShowAds("any"));
}

TEST_F(AdFacadeTest, SecondFacadeDestroysItself) {
  auto* first = Facade(false);
  auto* second = plat::GameObject::Create("ads2")->AddComponent<CustomAdsController>();
  // Gives the second facade time to start and be removed. Its whole object goes, not just the
  // component, so the pointer must not be used after this.
  runner.RunFrames(2);
  EXPECT_EQ(CustomAdsController::Instance(), first);
  (void)second;
  EXPECT_EQ(plat::GameObject::Find("ads2"), nullptr);
}

}  // namespace orq::test
