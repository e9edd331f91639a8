// The mediation adapter: load back-off, event bookkeeping and the app-open hand-over.
#include <gtest/gtest.h>

#include <cmath>

#include "AdsFixture.h"
#include "platform/engine/Time.h"
#include "platform/standins/AppOpenAd.h"
#include "platform/standins/MediationSdk.h"
#include "platform/standins/ServiceLog.h"
#include "platform/system/Prefs.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"

namespace adstest {
namespace {

class MediationAdsControllerTest : public AdsFixture {
 protected:
  // Real time of each new load request of a unit, for `count` requests.
  std::vector<double> LoadTimes(const std::string& unit, int count, double maxSeconds) {
    // The first entry is the time of the call, not of a request, so `count` entries give count - 1
    // waits. Called just after a load went out or failed, the first wait is the first retry delay.
    std::vector<double> times;
    int seen = plat::MediationSdk::Get().LoadRequests(unit);
    times.push_back(plat::Time::realtimeSinceStartup());
    while (static_cast<int>(times.size()) < count) {
      // The limit applies to each wait, not to the sum. On a timeout the list comes back short,
      // which is why callers assert its size before they index it.
      if (!RunUntil([&] { return plat::MediationSdk::Get().LoadRequests(unit) > seen; }, maxSeconds)) break;
      seen = plat::MediationSdk::Get().LoadRequests(unit);
      times.push_back(plat::Time::realtimeSinceStartup());
    }
    return times;
  }
};

// The delay is 2 to the power of the failure count, with the exponent held at 6: 3 failures give 8
// s, 6 give 64 s. The entry for 40 shows that a long run of failures stays at the cap.
TEST(MediationRetryDelay, DoublesUpToSixtyFourSeconds) {
  const std::pair<int, double> table[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto [failures, delay] : table) EXPECT_EQ(game::MediationAdsController::RetryDelay(failures), delay) << failures;
}

TEST_F(MediationAdsControllerTest, InterstitialRetriesAfterTwoFourEightThenResetsOnSuccess) {
  // Set before the adapter exists, so that its very first load already fails.
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  CreateData(9, "{}");
  CreateAds();
  const std::string unit = "00000000000000a1";
  // Four entries hold three waits of 2, 4 and 8 s, about 14 s in all. The limit of 20 s for each
  // leaves room for the longest.
  const auto times = LoadTimes(unit, 4, 20);
  ASSERT_EQ(times.size(), 4u);
  const double expected[] = {2, 4, 8};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1) << i;
  // The third failure announces the 8 s wait, the last one before the request that ends the
  // measurement.
  EXPECT_TRUE(LogContains("Load failed: NoFill\nRetrying in 8s..."));
  EXPECT_TRUE(LogContains("Interstitial failed to load with error code: NoFill"));

  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Always;  // the fourth load is answered with an ad
  ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }, 20));
  EXPECT_EQ(mediation->interstitialRetryAttempt, 0);

  // After a show, the next load fails once: back to 2 s.
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  // Showing uses up the loaded ad, so the adapter asks for another, which now gets no fill. A
  // counter that had not been reset would carry on from the earlier failures here.
  mediation->ShowInterstitial(nullptr, "win_to_next");
  ASSERT_TRUE(RunUntil([this] { return mediation->interstitialRetryAttempt == 1; }, 10));
  EXPECT_TRUE(LogContains("Retrying in 2s..."));
  // Measured from the moment the failure was counted, so the single wait is the delay after one
  // failure.
  const auto after = LoadTimes(unit, 2, 10);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(after[1] - after[0], 2, 0.1);
}

// Uses the rewarded unit, which keeps a retry counter of its own. The seven waits add up to 190 s
// of game time, and the limit of 70 s for each has to exceed the 64 s cap.
TEST_F(MediationAdsControllerTest, RewardedRetriesWaitSixtyFourSecondsFromTheSixthFailure) {
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  CreateData(9, "{}");
  CreateAds();
  const auto times = LoadTimes("00000000000000b2", 8, 70);
  ASSERT_EQ(times.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1) << i;
  // The eighth entry is the seventh retry, seen as it goes out. Its own failure has not been
  // counted yet, so seven have.
  EXPECT_EQ(mediation->rewardedRetryAttempt, 7);
}

TEST_F(MediationAdsControllerTest, InterstitialCloseRunsTheActionThenTheBookkeeping) {
  CreateData(9, R"({"adsFullConditions":[{"adsName":"lose_to_replay","adsQuota":3,"adsCooldown":90}]})");
  CreateAds();
  ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));
  // -1 means the action has not run. It stores a count of 0 or more, so the wait below can tell
  // the two apart.
  int countAtClose = -1;
  ads->ShowInterstitial([&countAtClose] { countAtClose = plat::Prefs::GetInt("count_ads_interstitiallose_to_replay"); },
                        "lose_to_replay");
  EXPECT_TRUE(ads->isShowInterstitial);
  // The placement name is held from show to close, where it completes the counter's key:
  // count_ads_interstitial followed by lose_to_replay.
  EXPECT_EQ(mediation->nameAds, "lose_to_replay");
  ASSERT_TRUE(RunUntil([&] { return countAtClose >= 0; }));
  EXPECT_EQ(countAtClose, 0);  // the action runs before the counter moves
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_interstitiallose_to_replay"), 1);
  // The cooldown of 90 s is saved as an end time in whole seconds. Its key has no placement name,
  // unlike the counter's.
  EXPECT_EQ(plat::Prefs::GetInt("next_time_show_ads_interstitial"), game::AdsManager::WholeSecondsNow() + 90);
  EXPECT_FALSE(ads->isShowInterstitial);
  EXPECT_EQ(mediation->nameAds, "");
  EXPECT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));  // the next one loads at once
}

TEST_F(MediationAdsControllerTest, DisplayFailureGoesOnAsClosedWithoutPayoutAndCountsNothing) {
  CreateData(9, R"({"adsFullConditions":[{"adsName":"win_to_next","adsQuota":3}]})");
  CreateAds();
  ASSERT_TRUE(RunUntil([this] {
    return mediation->IsInterstitialAdsReady() && mediation->IsVideoRewardAdsReady();
  }));
  // Switched on only once both ads are ready, since it is the display that has to fail here and
  // not the load.
  plat::StandinSettings::ads().failDisplay = true;
  // The interstitial's flow goes on as if it had closed (a screen waiting on it would be stuck
  // otherwise), told that nothing was seen; a rewarded ad pays nothing.
  int closes = 0;
  bool failedSeen = false, rewarded = false;
  // The flag is read inside the action because it is meaningful only there; by the time of the
  // checks below it has been cleared again.
  ads->ShowInterstitial([&] { ++closes; failedSeen = ads->interstitialDisplayFailed; }, "win_to_next");
  // Both callbacks set the same variable, so a false value shows that neither the earned nor the
  // closed one ran.
  ads->ShowVideoReward([&rewarded] { rewarded = true; }, [&rewarded] { rewarded = true; }, "coin_free");
  ASSERT_TRUE(RunUntil([this] { return LogContains("Rewarded ad failed to display with error code: "); }));
  EXPECT_TRUE(LogContains("Interstitial failed to display with error code: AdDisplayFailed"));
  // Extra time in which a second, late close would show up in the count.
  runner.RunSeconds(2);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(failedSeen);
  EXPECT_FALSE(ads->interstitialDisplayFailed);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(LogContains("Interstitial dismissed"));
  EXPECT_FALSE(ads->isShowInterstitial);
  EXPECT_FALSE(ads->isShowrewarded);
  EXPECT_EQ(mediation->nameAds, "win_to_next");  // kept until the next show
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_interstitialwin_to_next"), 0);
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_reward"), 0);
  // A failed display costs the player's quota nothing and starts no cooldown, so the placement can
  // be tried again as soon as an ad is loaded.
  EXPECT_FALSE(plat::Prefs::HasKey("next_time_show_ads_interstitial"));
  plat::StandinSettings::ads().failDisplay = false;
  EXPECT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));  // reloaded
}

// The earned callback stores the counter as it stands at that moment. "earned:0" followed by a
// final value of 1 proves that the payout comes before the count.
TEST_F(MediationAdsControllerTest, RewardedPayoutRunsEarnedThenClosedBeforeCounting) {
  CreateData(9, "{}");
  CreateAds();
  ASSERT_TRUE(RunUntil([this] { return mediation->IsVideoRewardAdsReady(); }));
  std::vector<std::string> order;
  ads->ShowVideoReward(
      [&order] { order.push_back("earned:" + std::to_string(plat::Prefs::GetInt("count_ads_reward"))); },
      [&order] { order.push_back("closed"); }, "x5_reward_win");
  EXPECT_TRUE(ads->isShowrewarded);
  ASSERT_TRUE(RunUntil([this] { return LogContains("Rewarded ad received reward"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"earned:0", "closed"}));
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_reward"), 1);
  EXPECT_FALSE(ads->isShowrewarded);
}

TEST_F(MediationAdsControllerTest, RevenueGoesToAttributionAnalyticsAndTheBackendQueue) {
  plat::Settings::Set("ads-revenue", "0.02");
  CreateData(7, "{}");
  CreateAds();
  // Start-up may have written to these logs; after the clearing, the exact count of one line below
  // speaks for the paid event alone.
  plat::ServiceLog::Clear("attribution");
  plat::ServiceLog::Clear("analytics");
  ASSERT_TRUE(RunUntil([this] { return mediation->IsVideoRewardAdsReady(); }));
  // Both callbacks may be null; the revenue is reported all the same.
  ads->ShowVideoReward(nullptr, nullptr, "coin_free");
  ASSERT_TRUE(RunUntil([this] { return LogContains("Rewarded ad revenue paid"); }));
  const auto attribution = plat::ServiceLog::ReadLines("attribution");
  ASSERT_EQ(attribution.size(), 1u);
  // The full text is compared, which fixes key order and number format too. The placement is empty
  // although the show was given "coin_free": that name does not reach the revenue event.
  EXPECT_EQ(attribution[0],
            R"({"event":"ad_revenue","source":"mediation_sdk","revenue":0.02,"currency":"USD",)"
            R"("network":"StandinNetwork","unit":"00000000000000b2","placement":""})");
  const auto analytics = plat::ServiceLog::ReadLines("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0],
            R"({"event":"ad_impression","params":{"ad_platform":"StandinMediation","ad_source":"StandinNetwork",)"
            R"("ad_unit_name":"00000000000000b2","ad_format":"REWARDED","value":0.02,"currency":"USD"}})");
}

TEST_F(MediationAdsControllerTest, ForegroundDuringAnInterstitialHandsOverToTheAppOpenAd) {
  // A long show leaves time to send the app to the background and back while the interstitial is
  // still up.
  plat::StandinSettings::ads().showSeconds = 3;
  CreateData(9, R"({"adsFullConditions":[{"adsName":"win_to_next"}]})");
  plat::Prefs::SetInt("init_consent", 1);  // after the data controller's first-run wipe
  CreateAds(true);
  ASSERT_TRUE(RunUntil([this] { return appOpen->_appOpenAd != nullptr && mediation->IsInterstitialAdsReady(); }));
  appOpen->isDisplayOpenAds = true;  // past the splash
  double closedAt = -1;
  ads->ShowInterstitial([&closedAt] { closedAt = plat::Time::realtimeSinceStartup(); }, "win_to_next");
  runner.RunSeconds(0.5);
  plat::AppStateEventNotifier::Raise(plat::AppState::Background);
  plat::AppStateEventNotifier::Raise(plat::AppState::Foreground);
  // Coming back only sets this mark; the app-open ad waits for the interstitial to end.
  EXPECT_TRUE(ads->shouldShowOpenOnClose);
  EXPECT_FALSE(LogContains("Showing app open ad."));  // nothing over the interstitial

  // About 2.5 s of the interstitial remain, well within the limit of 5 s.
  ASSERT_TRUE(RunUntil([this] { return LogContains("Showing app open ad."); }, 5));
  const double openAt = plat::Time::realtimeSinceStartup();
  EXPECT_FALSE(ads->shouldShowOpenOnClose);
  // The app-open ad goes up first and the interstitial's action follows about 0.25 s later, so the
  // game's next step begins underneath the new ad.
  EXPECT_LT(closedAt, 0);
  ASSERT_TRUE(RunUntil([&] { return closedAt >= 0; }, 2));
  EXPECT_NEAR(closedAt - openAt, 0.25, 0.05);
  EXPECT_LT(LogIndex("Showing app open ad."), LogIndex("Interstitial dismissed"));
  // The hand-over does not cost the interstitial its bookkeeping: it still counts as one show.
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_interstitialwin_to_next"), 1);
}

// On a first run the consent step has to come before the app-open request, and init_consent is
// stored so that later runs skip it.
TEST_F(MediationAdsControllerTest, FirstRunAsksForOneAppOpenLoadAfterInitialisation) {
  CreateData(9, "{}");
  CreateAds(true);
  EXPECT_TRUE(LogContains("Chưa init consent"));
  EXPECT_EQ(LogCount("Loading app open ad."), 1);
  EXPECT_EQ(plat::Prefs::GetInt("init_consent"), 1);
  EXPECT_LT(LogIndex("Chưa init consent"), LogIndex("Loading app open ad."));

  // A later run: the controller loads at creation, the adapter does not ask again.
  Restart();
  CreateData(9, "{}");
  plat::Prefs::SetInt("init_consent", 1);  // the data controller's first-run wipe took it
  CreateAds(true);
  // A second request from the adapter would have this long to appear; the count must stay at one.
  runner.RunSeconds(1);
  EXPECT_FALSE(LogContains("Chưa init consent"));
  EXPECT_EQ(LogCount("Loading app open ad."), 1);
}

}  // namespace
}  // namespace adstest
