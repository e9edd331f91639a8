// App-open ads: expiry, the splash show, the foreground return and the hand-over to banners.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/ads/CollapsibleBanner.h"
#include "game/ads/NativeAdsController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/standins/AppOpenAd.h"
#include "platform/standins/BannerView.h"
#include "platform/system/Prefs.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"

namespace adstest {
namespace {

using std::chrono::minutes;

class AppOpenAdsControllerTest : public AdsFixture {
 protected:
  // Leaves an app-open ad loaded and not yet shown. The consent value goes in after CreateData,
  // which wipes the prefs on a first run, and before CreateAds, so that start-up finds it.
  void CreateLoaded() {
    CreateData(9, R"({"LevelBannerAds":1})");
    plat::Prefs::SetInt("init_consent", 1);
    CreateAds(true);
    // Mediation being ready does not mean that the app-open ad has arrived, so it is awaited
    // separately.
    ASSERT_TRUE(RunUntil([this] { return appOpen->_appOpenAd != nullptr; }));
  }
};

TEST_F(AppOpenAdsControllerTest, AnAdExpiresFourHoursAfterItLoaded) {
  // Four hours are 240 minutes; the rows sit one minute on either side, so 239 still shows and 241
  // is reported as not ready.
  const std::pair<int, bool> table[] = {{239, true}, {241, false}};
  bool first = true;
  for (auto [minutesLater, shows] : table) {
    SCOPED_TRACE(minutesLater);
    if (!first) Restart();
    first = false;
    CreateLoaded();
    plat::WallClock::Shift(minutes(minutesLater));
    appOpen->ShowAd(true);
    EXPECT_EQ(LogContains("Showing app open ad."), shows);
    EXPECT_EQ(LogContains("App open ad is not ready yet."), !shows);
    // Holds in both rows: the flag goes up on the attempt, even when the expired ad is not shown.
    EXPECT_TRUE(appOpen->isDisplayOpenAds);
  }
}

// The splash waits for isOpenAdsDone, so a failed load has to set it as well. A later ShowAd then
// only logs that nothing is ready.
TEST_F(AppOpenAdsControllerTest, LoadFailureReleasesTheSplash) {
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  CreateData(9, "{}");
  plat::Prefs::SetInt("init_consent", 1);
  CreateAds(true);
  ASSERT_TRUE(RunUntil([this] { return ads->isOpenAdsDone; }));
  EXPECT_TRUE(LogContains("App open ad failed to load an ad with error : "));
  appOpen->ShowAd(false);
  EXPECT_TRUE(LogContains("App open ad is not ready yet."));
}

TEST_F(AppOpenAdsControllerTest, ShownOnTheSplashTwoSecondsAfterLoading) {
  plat::SceneManager::Register("Splash", [](plat::Scene&) {});
  plat::SceneManager::LoadScene("Splash");
  runner.RunFrames(1);
  CreateLoaded();
  // Together with the one-second wait below, this places the show between 1.5 and 2.5 s after the
  // load.
  runner.RunSeconds(1.5);
  EXPECT_FALSE(LogContains("Showing app open ad."));
  ASSERT_TRUE(RunUntil([this] { return LogContains("Showing app open ad."); }, 1));
  ASSERT_TRUE(RunUntil([this] { return ads->isOpenAdsDone; }, 5));  // closed
  EXPECT_TRUE(LogContains("App open ad full screen content closed."));
  // One load from start-up and one after the close, so an ad is on its way for the next return to
  // the app.
  EXPECT_EQ(LogCount("Loading app open ad."), 2);  // the next one
}

TEST_F(AppOpenAdsControllerTest, NotShownOnTheSplashWhenTheSceneIsAlreadyLoading) {
  plat::SceneManager::Register("Splash", [](plat::Scene&) {});
  plat::SceneManager::LoadScene("Splash");
  runner.RunFrames(1);
  CreateData(9, "{}");
  plat::Prefs::SetInt("init_consent", 1);
  CreateAds(true);
  // Can be replaced only once CreateAds has made the controller, and must be in place before the
  // two-second delay runs out. The 3 s run then covers the moment at which the ad would have
  // appeared.
  appOpen->isSceneLoading = [] { return true; };
  runner.RunSeconds(3);
  EXPECT_FALSE(LogContains("Showing app open ad."));
}

TEST_F(AppOpenAdsControllerTest, TheVeryFirstStartShowsNoAdButTheFirstReturnDoes) {
  plat::SceneManager::Register("Splash", [](plat::Scene&) {});
  plat::SceneManager::LoadScene("Splash");
  runner.RunFrames(1);
  CreateData(9, "{}");  // first run: no consent stored
  CreateAds(true);      // the mediation adapter asks for the load once it is ready
  EXPECT_TRUE(LogContains("Chưa init consent"));
  EXPECT_TRUE(ads->isOpenAdsDone);  // the splash does not wait for it
  // The ad does load without stored consent, so the missing show in the next 3 s is a decision and
  // not the lack of an ad.
  ASSERT_TRUE(RunUntil([this] { return appOpen->_appOpenAd != nullptr; }, 5));
  runner.RunSeconds(3);
  EXPECT_FALSE(LogContains("Showing app open ad."));
  EXPECT_FALSE(appOpen->isDisplayOpenAds);

  // Going to the background first is what arms the show; the foreground event then shows the ad at
  // once, without running a frame.
  plat::AppStateEventNotifier::Raise(plat::AppState::Background);
  plat::AppStateEventNotifier::Raise(plat::AppState::Foreground);
  EXPECT_TRUE(LogContains("Showing app open ad."));
}

TEST_F(AppOpenAdsControllerTest, ReturningOnAMenuHidesBannersShowsTheAdAndAsksForTheBannerAfter) {
  CreateLoaded();
  auto* bannerObj = plat::GameObject::Create("Banner");
  auto* banner = bannerObj->AddComponent<game::CollapsibleBanner>();
  runner.RunFrames(2);
  // The banner has to be loaded and shown before the app-open ad, or there would be nothing to
  // hide and bring back.
  banner->LoadAd(true);
  ASSERT_TRUE(RunUntil([banner] { return banner->isCollapseAdsLoaded; }));
  ads->ShowBannerAds();
  appOpen->isDisplayOpenAds = true;

  plat::AppStateEventNotifier::Raise(plat::AppState::Background);
  // Raised by the background event and cleared by the foreground one, so one trip away leads to
  // one show.
  EXPECT_TRUE(appOpen->isReDisplayOpenAds);
  plat::AppStateEventNotifier::Raise(plat::AppState::Foreground);
  EXPECT_TRUE(LogContains("App State changed to : Foreground"));
  EXPECT_TRUE(LogContains("Show Open Ads here"));
  EXPECT_TRUE(LogContains("Showing app open ad."));
  EXPECT_FALSE(ads->IsBannerShowwed());
  EXPECT_FALSE(banner->_bannerView->IsVisible());
  EXPECT_FALSE(appOpen->isReDisplayOpenAds);

  // Taken while the ad is still up, so a banner request made after the close would raise the count
  // and fail the comparison.
  const int loadsBefore = banner->_bannerView->loadCount();
  ASSERT_TRUE(RunUntil([this] { return LogContains("App open ad full screen content closed."); }, 5));
  // The loaded view is shown again rather than requested anew.
  EXPECT_TRUE(banner->_bannerView->IsVisible());
  EXPECT_EQ(banner->_bannerView->loadCount(), loadsBefore);
}

// shouldShowNativeAgain is up while the ad shows and cleared at its close, yet the native object
// stays inactive. No banner load is logged either, so the close brings back neither of them.
TEST_F(AppOpenAdsControllerTest, ANativeAdHiddenForTheAdStaysHidden) {
  CreateLoaded();
  auto* bannerObj = plat::GameObject::Create("Banner");
  bannerObj->AddComponent<game::CollapsibleBanner>();
  auto* nativeObj = plat::GameObject::Create("Native");
  nativeObj->AddComponent<game::NativeAdsController>();
  runner.RunFrames(2);
  plat::AppStateEventNotifier::Raise(plat::AppState::Background);
  plat::AppStateEventNotifier::Raise(plat::AppState::Foreground);
  EXPECT_FALSE(nativeObj->activeSelf());
  EXPECT_TRUE(appOpen->shouldShowNativeAgain);
  ASSERT_TRUE(RunUntil([this] { return LogContains("App open ad full screen content closed."); }, 5));
  EXPECT_FALSE(appOpen->shouldShowNativeAgain);
  EXPECT_FALSE(nativeObj->activeSelf());
  EXPECT_FALSE(LogContains("Loading banner ad."));
}

// An ad is loaded and ready here, so the missing background event is the only reason that nothing
// is shown.
TEST_F(AppOpenAdsControllerTest, ForegroundWithoutABackgroundShowsNothing) {
  CreateLoaded();
  plat::AppStateEventNotifier::Raise(plat::AppState::Foreground);
  EXPECT_FALSE(LogContains("Show Open Ads here"));
  EXPECT_FALSE(appOpen->isDisplayOpenAds);
}

}  // namespace
}  // namespace adstest
