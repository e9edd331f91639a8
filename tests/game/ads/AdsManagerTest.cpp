// Pacing of full-screen ads per placement, through the mediation adapter and the stand-in SDK.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/standins/ServiceLog.h"
#include "platform/system/Prefs.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"

namespace adstest {
namespace {

using std::chrono::seconds;

// Names a placement without quota or cooldown, so the defaults apply: one show a day and 1800 s,
// as the first test checks.
constexpr const char* kDefaultsWinToNext = R"({"adsFullConditions":[{"adsName":"win_to_next"}]})";

class AdsManagerTest : public AdsFixture {};

// lose_to_replay gets a quota of 5, so after one win_to_next show its refusal can come only from
// the cooldown. win_to_next has used its single show and stays refused even once the cooldown is
// over.
TEST_F(AdsManagerTest, DefaultConditionAllowsOneWinToNextPerDayAndSharesItsCooldown) {
  CreateData(5, R"({"adsFullConditions":[{"adsName":"win_to_next"},{"adsName":"lose_to_replay","adsQuota":5}]})");
  CreateAds();
  ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));
  EXPECT_TRUE(ads->IsInterstitialReady("win_to_next"));
  ASSERT_TRUE(ShowAndCloseInterstitial("win_to_next"));
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_interstitialwin_to_next"), 1);
  ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));

  EXPECT_FALSE(ads->IsInterstitialReady("win_to_next"));  // quota 1 used
  EXPECT_FALSE(ads->IsInterstitialReady("lose_to_replay"));  // shared cooldown of 1800 s
  EXPECT_TRUE(LogContains("chưa đủ thời gian đếm ngược adsInter còn "));
  // 1799 s is still refused and one more second, 1800 in all, is allowed, so the end of the
  // cooldown itself counts as ready.
  plat::WallClock::Shift(seconds(1799));
  EXPECT_FALSE(ads->IsInterstitialReady("lose_to_replay"));
  plat::WallClock::Shift(seconds(1));
  EXPECT_TRUE(ads->IsInterstitialReady("lose_to_replay"));
  EXPECT_FALSE(ads->IsInterstitialReady("win_to_next"));
}

// Each row changes one condition around a placement that would otherwise be ready. Both limits are
// inclusive: level 3 passes a gate of 3, and a next time equal to now passes, while one second
// ahead does not.
TEST_F(AdsManagerTest, InterstitialGates) {
  struct Case {
    const char* name;
    int maxLevel;
    const char* record;
    const char* placement;
    int nextTimeOffset;  // stored next time relative to now
    bool expected;
  };
  const Case cases[] = {
      {"placement not listed", 9, kDefaultsWinToNext, "gameplay_to_home", -10, false},
      {"no conditions at all", 9, "{}", "win_to_next", -10, false},
      {"below the level gate", 2, R"({"LevelInterAds":3,"adsFullConditions":[{"adsName":"win_to_next"}]})",
       "win_to_next", -10, false},
      {"at the level gate", 3, R"({"LevelInterAds":3,"adsFullConditions":[{"adsName":"win_to_next"}]})",
       "win_to_next", -10, true},
      {"no level gate in the record", 1, kDefaultsWinToNext, "win_to_next", -10, true},
      {"next time is exactly now", 9, kDefaultsWinToNext, "win_to_next", 0, true},
      {"next time one second ahead", 9, kDefaultsWinToNext, "win_to_next", 1, false},
      {"case of the name differs", 9, kDefaultsWinToNext, "Win_To_Next", -10, false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row uses the state from SetUp; later rows need a fresh engine and empty prefs, or
    // the counters and objects of the row before would carry over.
    if (!first) Restart();
    first = false;
    CreateData(c.maxLevel, c.record);
    CreateAds();
    ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));
    // Written after the ads have started and an ad is loaded, so the offset counts from the moment
    // of the check and the stored time is the only thing left to decide the row.
    plat::Prefs::SetInt("next_time_show_ads_interstitial", game::AdsManager::WholeSecondsNow() + c.nextTimeOffset);
    EXPECT_EQ(ads->IsInterstitialReady(c.placement), c.expected);
  }
}

TEST_F(AdsManagerTest, NoProviderReadyMeansNotReadyAndNoAction) {
  // Has to be set before CreateAds, because loading starts while the ads come up.
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Never;
  CreateData(9, kDefaultsWinToNext);
  CreateAds();
  runner.RunSeconds(1);
  EXPECT_FALSE(ads->IsInterstitialReady("win_to_next"));
  bool ran = false;
  ads->ShowInterstitial([&ran] { ran = true; }, "win_to_next");
  // Both callbacks set the same flag, so the test also fails if the second action runs when no ad
  // can be shown.
  ads->ShowVideoReward([&ran] { ran = true; }, [&ran] { ran = true; }, "coin_free");
  runner.RunSeconds(3);
  EXPECT_FALSE(ran);
  EXPECT_EQ(plat::Prefs::GetInt("Count_Interstitial_Show"), 0);
}

// Each rewarded placement compares its own quota with one common count. After three payouts
// skip_lv (quota 3) is refused though it was never shown, while x5_reward_win (quota 5) still
// passes; two more payouts bring the count to 5 and close that one too.
TEST_F(AdsManagerTest, RewardedQuotasShareOnePayoutCounter) {
  CreateData(9, R"({"adsRewardConditions":[{"adsName":"x5_reward_win","adsQuota":5},
                                           {"adsName":"skip_lv","adsQuota":3}]})");
  CreateAds();
  // Shows coin_free, x5_reward_win, coin_free: even the placement without a condition adds to the
  // count.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ShowAndCloseRewarded(i % 2 ? "x5_reward_win" : "coin_free"));
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_reward"), 3);
  EXPECT_FALSE(ads->IsRewardVideoAdsReady("skip_lv"));
  EXPECT_TRUE(LogContains("Vượt quá adsQuota của skip_lv"));
  EXPECT_TRUE(ads->IsRewardVideoAdsReady("x5_reward_win"));
  EXPECT_TRUE(ads->IsRewardVideoAdsReady("coin_free"));  // no condition: no limit
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ShowAndCloseRewarded("x5_reward_win"));
  EXPECT_FALSE(ads->IsRewardVideoAdsReady("x5_reward_win"));
  EXPECT_TRUE(ads->IsRewardVideoAdsReady("coin_free"));
}

TEST_F(AdsManagerTest, RewardedCloseStartsTheRewardCooldownTruncated) {
  CreateData(9, R"({"CooldownAdsFullAffterAdsReward":30.9,"adsFullConditions":[{"adsName":"win_to_next"}]})");
  CreateAds();
  // Read before the show, so the exact comparison below relies on the pinned clock standing still
  // while the ad plays. The cooldown of 30.9 s is stored as before + 30, the fraction being
  // dropped.
  const int before = game::AdsManager::WholeSecondsNow();
  ASSERT_TRUE(ShowAndCloseRewarded("coin_free"));
  EXPECT_EQ(plat::Prefs::GetInt("next_time_show_ads_interstitial"), before + 30);
  EXPECT_FALSE(ads->IsInterstitialReady("win_to_next"));
  plat::WallClock::Shift(seconds(30));
  EXPECT_TRUE(ads->IsInterstitialReady("win_to_next"));
}

TEST_F(AdsManagerTest, RewardedClosedBeforeThePayoutRunsNothingButMovesTheCooldown) {
  plat::StandinSettings::ads().closeEarly = true;
  CreateData(9, R"({"CooldownAdsFullAffterAdsReward":45})");
  CreateAds();
  ASSERT_TRUE(RunUntil([this] { return mediation->IsVideoRewardAdsReady(); }));
  bool earned = false;
  // Called directly rather than through ShowAndCloseRewarded, because the flag must be seen raised
  // while the ad is up and lowered after the dismissal.
  ads->ShowVideoReward([&earned] { earned = true; }, nullptr, "coin_free");
  EXPECT_TRUE(ads->isShowrewarded);
  ASSERT_TRUE(RunUntil([this] { return LogContains("Rewarded ad dismissed"); }));
  EXPECT_FALSE(earned);
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_reward"), 0);
  EXPECT_EQ(plat::Prefs::GetInt("next_time_show_ads_interstitial"), game::AdsManager::WholeSecondsNow() + 45);
  EXPECT_FALSE(ads->isShowrewarded);
}

// The day is compared when the manager starts. A missing stored time counts as an earlier day, so
// the counters are cleared then too.
TEST_F(AdsManagerTest, DailyResetOnlyAtTheNextStartOfALaterDay) {
  struct Case {
    const char* name;
    bool storeTime;
    int dayOffset;  // of the stored next time against the start day
    bool resets;
  };
  const Case cases[] = {
      {"stored time on an earlier day", true, -1, true},
      {"stored time on the same day", true, 0, false},
      {"no stored time", false, 0, true},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) Restart();
    first = false;
    CreateData(9, kDefaultsWinToNext);
    // The counters must be seeded between the two Create calls: CreateData wipes the prefs on a
    // first run, and CreateAds performs the reset under test.
    plat::Prefs::SetInt("count_ads_reward", 4);
    for (const char* p : game::AdsManager::INTERSTITIAL_PLACEMENTS) {
      plat::Prefs::SetInt(std::string("count_ads_interstitial") + p, 2);
    }
    // With the clock pinned at 12:00 on 10 March, offset 0 gives 11:59 that day and offset -1
    // gives 11:59 on 9 March. The minute taken off keeps the stored time in the past.
    const int stored = game::AdsManager::WholeSecondsNow() + c.dayOffset * 86400 - 60;
    if (c.storeTime) plat::Prefs::SetInt("next_time_show_ads_interstitial", stored);
    CreateAds();
    EXPECT_EQ(plat::Prefs::GetInt("count_ads_reward"), c.resets ? 0 : 4);
    for (const char* p : game::AdsManager::INTERSTITIAL_PLACEMENTS) {
      EXPECT_EQ(plat::Prefs::GetInt(std::string("count_ads_interstitial") + p), c.resets ? 0 : 2) << p;
    }
    // The reset clears the counters but leaves the stored next time alone.
    if (c.storeTime) {
      EXPECT_EQ(plat::Prefs::GetInt("next_time_show_ads_interstitial"), stored);
    }
  }
}

TEST_F(AdsManagerTest, NoResetWhileRunningAcrossMidnight) {
  // Pinned before any object exists, so the manager starts on 10 March; the shift of 3600 s then
  // lands at 00:50 on 11 March.
  plat::WallClock::Pin(LocalTime(2025, 3, 10, 23, 50));
  CreateData(9, R"({"adsFullConditions":[{"adsName":"win_to_next","adsQuota":1,"adsCooldown":60}]})");
  CreateAds();
  ASSERT_TRUE(ShowAndCloseInterstitial("win_to_next"));
  plat::WallClock::Shift(seconds(3600));  // next day now
  ASSERT_TRUE(RunUntil([this] { return mediation->IsInterstitialAdsReady(); }));
  // The 60 s cooldown is long over, so only the used quota of 1 can refuse here. It shows that the
  // count survives midnight while the app runs.
  EXPECT_FALSE(ads->IsInterstitialReady("win_to_next"));
  EXPECT_EQ(plat::Prefs::GetInt("count_ads_interstitialwin_to_next"), 1);
}

TEST_F(AdsManagerTest, FifthAndTenthInterstitialSendTheirAttributionEventOnce) {
  // A quota of 100 and no cooldown let eleven shows follow each other without moving the clock.
  CreateData(9, R"({"adsFullConditions":[{"adsName":"win_to_next","adsQuota":100,"adsCooldown":0}]})");
  CreateAds();
  // Drops what start-up wrote, so only records from the shows are counted.
  plat::ServiceLog::Clear("attribution");
  // The eleventh show goes one past the second threshold, to prove that nothing more is sent after
  // the tenth.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(ShowAndCloseInterstitial("win_to_next")) << i;
  EXPECT_EQ(plat::Prefs::GetInt("Count_Interstitial_Show"), 11);
  std::vector<std::string> events;
  for (const auto& line : plat::ServiceLog::ReadLines("attribution")) {
    if (line.find(R"("event":"event")") != std::string::npos) events.push_back(line);
  }
  // Fatal on purpose: the checks below index both entries.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].find(R"("token":"int005")"), std::string::npos);
  EXPECT_NE(events[1].find(R"("token":"int010")"), std::string::npos);
  EXPECT_NE(events[0].find(R"("currency":"af_quantity")"), std::string::npos);
  EXPECT_NE(events[0].find(R"("revenue":1.0)"), std::string::npos);
}

// The gate is checked on each ShowBannerAds call, not just the first: with a gate of 3, level 2
// shows nothing, level 3 shows the banner, and a call back at level 2 hides it.
TEST_F(AdsManagerTest, BannerFollowsTheLevelGate) {
  CreateData(2, R"({"LevelBannerAds":3})");
  CreateAds();
  ads->ShowBannerAds();
  EXPECT_FALSE(ads->IsBannerShowwed());
  EXPECT_FALSE(LogContains("Show Banner Ads"));
  data->gameData.maxLevelUnlock = 3;
  ads->ShowBannerAds();
  EXPECT_TRUE(ads->IsBannerShowwed());
  EXPECT_TRUE(LogContains("Show Banner Ads"));
  data->gameData.maxLevelUnlock = 2;
  ads->ShowBannerAds();  // falls below again: hidden
  EXPECT_FALSE(ads->IsBannerShowwed());
}

}  // namespace
}  // namespace adstest
