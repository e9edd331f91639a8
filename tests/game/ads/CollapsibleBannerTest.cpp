// The collapsible banner: level gate, 3-second retry, request kinds and revenue; native ads.
#include <gtest/gtest.h>

#include <cmath>

#include "AdsFixture.h"
#include "game/ads/CollapsibleBanner.h"
#include "game/ads/NativeAdsController.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/AdPresenter.h"
#include "platform/standins/BannerView.h"
#include "platform/standins/NativeAd.h"
#include "platform/standins/ServiceLog.h"
#include "platform/system/Json.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"

namespace adstest {
namespace {

// Tests that need the level gate create the data first, then the ads, then the banner, because the
// gate reads the player's level and the ad settings from that data.
class CollapsibleBannerTest : public AdsFixture {
 protected:
  void CreateBanner() {
    banner = plat::GameObject::Create("Banner")->AddComponent<game::CollapsibleBanner>();
  }
  // Counts over the whole log so far, so a test that wants the loads of one stretch takes the
  // difference of two calls.
  int BannerLoads() {
    int n = 0;
    for (const auto& l : plat::ServiceLog::ReadLines("mobile_ads")) n += l.find("banner_load") != std::string::npos;
    return n;
  }
  // Null until CreateBanner runs. The game object owns the component; the fixture only points at
  // it.
  game::CollapsibleBanner* banner = nullptr;
};

// With LevelBannerAds 3 the gate wants a level above 3: level 3 is refused and level 4 passes.
TEST_F(CollapsibleBannerTest, GateIsStrictAndTheRetryStartsOncePassed) {
  CreateData(3, R"({"LevelBannerAds":3})");
  CreateAds();
  CreateBanner();
  // Seven seconds span two retry periods, so a missing view is the gate's doing and not a matter
  // of waiting too briefly.
  runner.RunSeconds(7);
  EXPECT_EQ(banner->_bannerView, nullptr);
  EXPECT_EQ(BannerLoads(), 0);
  // A direct call is held back by the same gate as the timed retry.
  banner->LoadAd(true);
  EXPECT_EQ(banner->_bannerView, nullptr);

  data->gameData.maxLevelUnlock = 4;
  // The raised level is picked up by the running retry without a new call. One period is 3 s, and
  // the extra 0.1 s leaves room for the frame that makes the request.
  ASSERT_TRUE(RunUntil([this] { return banner->_bannerView != nullptr; }, 3.1));
  EXPECT_EQ(banner->_bannerView->lastRequest().extras.at("collapsible"), "bottom");
  ASSERT_TRUE(RunUntil([this] { return banner->isCollapseAdsLoaded; }));
  EXPECT_TRUE(LogContains("Banner view loaded an ad with response : "));
  runner.RunSeconds(10);
  EXPECT_EQ(BannerLoads(), 1);  // quiet once loaded
}

// With no fill, isCollapseAdsLoaded stays false, and that is what keeps the retry going.
TEST_F(CollapsibleBannerTest, WithoutFillARequestIsMadeAboutEveryThreeSeconds) {
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  CreateData(5, R"({"LevelBannerAds":1})");
  CreateAds();
  CreateBanner();
  // The half second keeps the ends of the window away from the ticks. With ticks near 3, 6, 9 and
  // 12 s, the window from 3.5 to 12.5 s holds those at 6, 9 and 12, hence three loads.
  runner.RunSeconds(3.5);
  const int first = BannerLoads();
  runner.RunSeconds(9);
  EXPECT_EQ(BannerLoads() - first, 3);
  EXPECT_TRUE(LogContains("Banner view failed to load an ad with error : "));
  EXPECT_FALSE(banner->isCollapseAdsLoaded);
}

TEST_F(CollapsibleBannerTest, PlainRequestWithoutAViewAndNoRequestForALoadedOne) {
  CreateData(5, R"({"LevelBannerAds":1})");
  CreateAds();
  CreateBanner();
  // One frame is far short of the 3-second retry, so the view checked below comes from the direct
  // LoadAd call.
  runner.RunFrames(1);
  banner->LoadAd(false);
  ASSERT_NE(banner->_bannerView, nullptr);
  EXPECT_EQ(banner->_bannerView->lastRequest().extras.count("collapsible"), 0u);
  ASSERT_TRUE(RunUntil([this] { return banner->isCollapseAdsLoaded; }));
  banner->HideAd();
  EXPECT_FALSE(banner->_bannerView->IsVisible());
  const int loads = BannerLoads();
  // On a loaded banner LoadAd only makes the view visible again. The argument asks for the
  // collapsible kind, but no request goes out, so the load count stays where it was.
  banner->LoadAd(true);
  EXPECT_TRUE(banner->_bannerView->IsVisible());
  EXPECT_EQ(BannerLoads(), loads);
}

// The mediation banner is up before the collapsible one exists, so the final check can only pass
// if loading the second takes the first down.
TEST_F(CollapsibleBannerTest, LoadedBannerHidesTheMediationBanner) {
  CreateData(5, R"({"LevelBannerAds":1})");
  CreateAds();
  ads->ShowBannerAds();
  ASSERT_TRUE(ads->IsBannerShowwed());
  CreateBanner();
  runner.RunFrames(1);
  banner->LoadAd(true);
  ASSERT_TRUE(RunUntil([this] { return banner->isCollapseAdsLoaded; }));
  EXPECT_FALSE(ads->IsBannerShowwed());
}

TEST_F(CollapsibleBannerTest, PaidEventReportsTheAmountToBothDestinations) {
  // The amount is given in millionths of the currency unit: 1234567 stands for 1.234567 USD.
  plat::Settings::Set("ads-paid-micros", "1234567");
  CreateData(5, R"({"LevelBannerAds":1})");
  CreateAds();
  // Emptied after CreateAds, so that the first line read from each log below belongs to this
  // banner's paid event and not to start-up.
  plat::ServiceLog::Clear("attribution");
  plat::ServiceLog::Clear("analytics");
  CreateBanner();
  runner.RunFrames(1);
  banner->LoadAd(true);
  // The log shows six significant digits, so 1.234567 appears as 1.23457. The reports below carry
  // more digits and are compared as numbers.
  ASSERT_TRUE(RunUntil([this] { return LogContains("Received paid event. (currency: USD, value: 1.23457"); }));
  const auto a = plat::json::Parse(plat::ServiceLog::ReadLines("attribution").at(0));
  EXPECT_EQ(a["source"], "mobile_ads_sdk");
  EXPECT_NEAR(a["revenue"].get<double>(), 1.234567, 1e-6);
  EXPECT_EQ(a["network"], "StandinNetwork");
  const auto e = plat::json::Parse(plat::ServiceLog::ReadLines("analytics").at(0));
  EXPECT_EQ(e["event"], "ad_impression");
  EXPECT_EQ(e["params"]["ad_format"], "NativeAd");
  EXPECT_EQ(e["params"]["ad_unit_name"], banner->AD_UNIT_ID);
  EXPECT_NEAR(e["params"]["value"].get<double>(), 1.234567, 1e-6);
  // Single precision on the way: the amount is the float nearest to it.
  EXPECT_EQ(e["params"]["value"].get<double>(), static_cast<double>(1234567.0f / 1000000.0f));
}

// The object that holds the duplicate must survive, as it may carry other components. The first
// banner stays the Instance.
TEST_F(CollapsibleBannerTest, SecondBannerRemovesOnlyItsComponent) {
  CreateBanner();
  auto* other = plat::GameObject::Create("Other");
  other->AddComponent<game::CollapsibleBanner>();
  // The check on the component comes after a frame, which gives its removal time to take effect.
  runner.RunFrames(1);
  EXPECT_EQ(game::CollapsibleBanner::Instance, banner);
  EXPECT_EQ(other->GetComponent<game::CollapsibleBanner>(), nullptr);
  EXPECT_FALSE(other->isDestroying());
}

// What the player is shown of the bottom banner: the last showing, and whether it opened large.
struct ShownBanner : plat::IAdView {
  // Full-screen ads are ignored and their callback is dropped, so this view suits only tests that
  // show none.
  void ShowFullScreen(const plat::FullScreenAdSpec&, std::function<void(bool)>) override {}
  void SetBanner(const std::string& owner, const std::string&, bool visible, bool collapsible) override {
    // The mediation banner reports under another owner and must not change what is recorded here.
    if (owner != "collapsible") return;
    this->visible = visible;
    // Hiding leaves large as it was, so it keeps describing the last showing.
    if (visible) large = collapsible;
  }
  bool visible = false, large = false;
};

TEST_F(CollapsibleBannerTest, OnlyACollapsibleLoadOpensLarge) {
  // The screens' calls in play order: the menu, the first level after it, the levels after that.
  CreateData(5, R"({"LevelBannerAds":1})");
  CreateAds();
  ShownBanner shown;
  plat::AdPresenter::SetView(&shown);
  CreateBanner();
  runner.RunFrames(1);
  // The kinds switch from collapsible to plain and back, so a kind carried over from the load
  // before would fail a row.
  const struct { const char* screen; bool isCollapse; bool large; } cases[] = {
      {"menu", true, true}, {"first level", true, true}, {"second level", false, false},
      {"third level", false, false}, {"menu again", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Without this the banner would still count as loaded, and LoadAd would show the old ad
    // instead of requesting the kind under test.
    banner->DestroyBannerView();
    EXPECT_FALSE(shown.visible);
    banner->LoadAd(c.isCollapse);
    // Two seconds are less than the retry period, so the showing comes from the direct call.
    ASSERT_TRUE(RunUntil([&] { return shown.visible; }, 2));
    EXPECT_EQ(shown.large, c.large);
  }
  // A loaded banner shown again after a result panel hid it: the strip, even after a collapsible load.
  banner->HideAd();
  EXPECT_FALSE(shown.visible);
  banner->LoadAd(true);
  EXPECT_TRUE(shown.visible);
  EXPECT_FALSE(shown.large);
  plat::AdPresenter::SetView(nullptr);
}

class NativeAdsTest : public AdsFixture {
 protected:
  game::NativeAdsController* CreateNative() {
    auto* obj = plat::GameObject::Create("Native");
    // The object stays inactive while it is put together. Enabling starts the ad request and
    // writes to the slots, which have no objects until the loop below has run.
    obj->SetActive(false);
    auto* n = obj->AddComponent<game::NativeAdsController>();
    n->content = plat::GameObject::Create("Content", obj->transform());
    for (game::NativeAdSlot* slot : {&n->adIcon, &n->adChoices, &n->adImage, &n->adHeadline, &n->adCallToAction,
                                     &n->adAdvertiser, &n->adHeadlineNoIcon}) {
      slot->gameObject = plat::GameObject::Create("Slot", n->content->transform());
    }
    obj->SetActive(true);
    return n;
  }
};

TEST_F(NativeAdsTest, DrawsTheAdWithOrWithoutItsIcon) {
  for (bool withIcon : {true, false}) {
    SCOPED_TRACE(withIcon);
    // The second pass needs a fresh world and log; otherwise the first pass's paid event would
    // satisfy the last wait.
    if (!withIcon) Restart();
    plat::Settings::Set("ads-native-icon", withIcon ? "true" : "false");
    auto* n = CreateNative();
    EXPECT_FALSE(n->content->activeSelf());
    EXPECT_EQ(n->adHeadline.text, "AD Loading ...");
    ASSERT_TRUE(RunUntil([n] { return n->nativeAdLoaded; }));
    EXPECT_TRUE(n->content->activeSelf());
    EXPECT_NE(n->adImage.picture, nullptr);
    // Two headline slots share the job: one is used with an icon, the other without, and just one
    // of them is active.
    EXPECT_EQ(n->adHeadlineNoIcon.IsActive(), !withIcon);
    EXPECT_EQ(n->adHeadline.IsActive(), withIcon);
    EXPECT_EQ(n->adIcon.IsActive(), withIcon);
    // The object registered with the ad must be the headline that is visible, so it changes with
    // the icon as well.
    EXPECT_EQ(n->nativeAd->Registered("headline"),
              withIcon ? n->adHeadline.gameObject : n->adHeadlineNoIcon.gameObject);
    ASSERT_TRUE(RunUntil([this] { return LogContains("Received paid event. (currency: USD, value: "); }));
  }
}

TEST_F(NativeAdsTest, EveryEnableAsksForAFreshAd) {
  auto* n = CreateNative();
  ASSERT_TRUE(RunUntil([n] { return n->nativeAdLoaded; }));
  // Kept so that the old ad can still be questioned after the controller has replaced it.
  auto first = n->nativeAd;
  n->gameObject()->SetActive(false);
  n->gameObject()->SetActive(true);
  // No frame runs in between: the old ad is destroyed and the loaded flag reset within the two
  // SetActive calls.
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_FALSE(n->nativeAdLoaded);
  ASSERT_TRUE(RunUntil([n] { return n->nativeAdLoaded; }));
  EXPECT_NE(n->nativeAd, first);
  EXPECT_EQ(LogCount("Request Native Ad"), 2);
}

}  // namespace
}  // namespace adstest
