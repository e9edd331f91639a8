// The stand-in SDKs: steering by settings, event delivery, kept files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/standins/AdPresenter.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/LocalNotificationManager.h"
#include "platform/standins/MediationSdk.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/standins/ServiceLog.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"

namespace {

class StandinsTest : public ::testing::Test {
 protected:
  plat::PlatformHost host;
  void SetUp() override {
    host.ResetAll();
    plat::Settings::Clear();
    plat::StandinSettings::Reset();
    plat::Log::SetConsole(false);
    std::random_device rd;
    // The random number keeps test processes that run side by side out of each other's folder. The
    // data root is pointed at it only after it has been created.
    dir = std::filesystem::temp_directory_path() / ("spire-standins-test-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    plat::DataFolder::SetRoot(dir);
  }
  void TearDown() override {
    host.ResetAll();
    plat::Settings::Clear();
    plat::StandinSettings::Reset();
    // The root is moved away from the temporary folder before that folder is deleted, so no later
    // write is aimed at a removed directory.
    plat::DataFolder::SetRoot({});
    std::filesystem::remove_all(dir);
  }
  plat::HeadlessRunner runner;
  std::filesystem::path dir;
};

TEST_F(StandinsTest, FillModesAndLatency) {
  struct Case {
    plat::StandinSettings::Fill fill;
    std::optional<double> rate;
    int loaded, failed;
  };
  using Fill = plat::StandinSettings::Fill;
  // The rate cases use only 0 and 1, the two values at which a chance-based fill has a certain
  // outcome. Always and Never are given no rate and must work without one.
  const Case cases[] = {{Fill::Always, {}, 20, 0}, {Fill::Never, {}, 0, 20}, {Fill::Rate, 0, 0, 20}, {Fill::Rate, 1, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(plat::StandinSettings::FillName(c.fill)) + std::to_string(c.rate.value_or(-1)));
    // The handlers added below refer to counters that live for one pass only, so every pass starts
    // from a reset SDK.
    plat::MediationSdk::Get().Reset();
    plat::StandinSettings::ads().fill = c.fill;
    plat::StandinSettings::ads().fillRate = c.rate;
    plat::StandinSettings::ads().latency = 0.5;
    auto& sdk = plat::MediationSdk::Get();
    int loaded = 0, failed = 0;
    sdk.OnInterstitialLoadedEvent.Add([&](const std::string&, const plat::MediationAdInfo&) { ++loaded; });
    sdk.OnInterstitialLoadFailedEvent.Add([&](const std::string&, const plat::MediationErrorInfo&) { ++failed; });
    for (int i = 0; i < 20; ++i) {
      sdk.LoadInterstitial("unit" + std::to_string(i));
    }
    runner.RunSeconds(0.4);
    EXPECT_EQ(loaded + failed, 0);  // not before the latency
    // Brings the total to 0.6 s, past the latency of 0.5 s, so all 20 requests must have been
    // answered by now, each one either loaded or failed.
    runner.RunSeconds(0.2);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(failed, c.failed);
  }
}

TEST_F(StandinsTest, FullScreenAdClosesByItselfWithoutAViewAndPaysBeforeTheClose) {
  plat::StandinSettings::ads().latency = 0;
  plat::StandinSettings::ads().showSeconds = 2;
  auto& sdk = plat::MediationSdk::Get();
  // All handlers write to one list, so the comparison checks the order across different events and
  // not just that each one came.
  std::vector<std::string> events;
  sdk.OnSdkInitializedEvent.Add([&] { events.push_back("init"); });
  sdk.OnRewardedAdRevenuePaidEvent.Add([&](const std::string&, const plat::MediationAdInfo&) { events.push_back("paid"); });
  sdk.OnRewardedAdReceivedRewardEvent.Add(
      [&](const std::string&, const plat::MediationReward&, const plat::MediationAdInfo&) { events.push_back("reward"); });
  sdk.OnRewardedAdHiddenEvent.Add([&](const std::string&, const plat::MediationAdInfo&) { events.push_back("hidden"); });
  sdk.InitializeSdk();
  sdk.LoadRewardedAd("r");
  // Even with a latency of 0 the answer is awaited by running frames, not expected right after the
  // load call.
  ASSERT_TRUE(runner.RunUntil([&] { return sdk.IsRewardedAdReady("r"); }, 1));
  sdk.ShowRewardedAd("r");
  // Showing uses up the loaded ad, so another has to be loaded before the unit is ready again.
  EXPECT_FALSE(sdk.IsRewardedAdReady("r"));
  EXPECT_EQ(plat::AdPresenter::FullScreenShowing(), 1);
  // At 1.9 of 2 seconds the ad is still open: the revenue has been reported, but not yet the
  // reward. The next 0.2 s pass the end, and the reward arrives before the hidden event.
  runner.RunSeconds(1.9);
  EXPECT_EQ(events, (std::vector<std::string>{"init", "paid"}));
  runner.RunSeconds(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"init", "paid", "reward", "hidden"}));
  EXPECT_EQ(plat::AdPresenter::FullScreenShowing(), 0);
}

TEST_F(StandinsTest, AViewDecidesWhenTheAdCloses) {
  struct View : plat::IAdView {
    std::function<void(bool)> close;
    // Only stores the callback, so the ad stays open until the test calls it, as it would until a
    // player closes it.
    void ShowFullScreen(const plat::FullScreenAdSpec&, std::function<void(bool)> closed) override { close = closed; }
    void SetBanner(const std::string&, const std::string&, bool, bool) override {}
  } view;
  plat::AdPresenter::SetView(&view);
  int closes = 0;
  plat::AdPresenter::ShowFullScreen({"INTER", "u", "n", 5}, [&](bool) { ++closes; });
  // Without a view an ad closes on its own after a while; with one set, passing time must not
  // close it.
  runner.RunSeconds(5);
  EXPECT_EQ(closes, 0);
  view.close(true);
  view.close(true);  // a second click does nothing
  EXPECT_EQ(closes, 1);
}

TEST_F(StandinsTest, ResetDropsPendingAnswers) {
  plat::StandinSettings::ads().latency = 0.5;
  auto& sdk = plat::MediationSdk::Get();
  int loaded = 0;
  sdk.OnInterstitialLoadedEvent.Add([&](const std::string&, const plat::MediationAdInfo&) { ++loaded; });
  sdk.LoadInterstitial("u");
  sdk.Reset();
  // Runs for twice the latency, so an answer that had survived the reset would have had time to
  // arrive.
  runner.RunSeconds(1);
  EXPECT_EQ(loaded, 0);
}

TEST_F(StandinsTest, RemoteConfigKeepsActivatedValuesForTheNextRun) {
  plat::RemoteConfig::Get().SetServerValues({{"k", "v1"}});
  bool fetched = false;
  // Fetching and activating are separate steps: the fetch only brings the values in, and GetValue
  // goes on giving the old state until ActivateAsync has finished.
  plat::RemoteConfig::Get().FetchAsync(0, [&](bool faulted, std::string) { fetched = !faulted; });
  ASSERT_TRUE(runner.RunUntil([&] { return fetched; }, 2));
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("k"), "");  // fetched, not yet active
  bool activated = false;
  plat::RemoteConfig::Get().ActivateAsync([&](bool a) { activated = a; });
  ASSERT_TRUE(runner.RunUntil([&] { return activated; }, 1));
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("k"), "v1");
  plat::RemoteConfig::Get().Reset();  // a new run
  // No fetch follows the reset, so this value can only be the one kept when it was activated. A
  // key that was never set gives an empty string.
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("k"), "v1");
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("other"), "");
}

TEST_F(StandinsTest, RemoteConfigReadsTheValuesFileAndFailsOnRequest) {
  const auto file = dir / "values.json";
  plat::DataFolder::WriteAllText(file.string(), R"({"a":"text","b":{"n":1}})");
  plat::Settings::Set("remote-config-file", file.string());
  bool done = false;
  plat::RemoteConfig::Get().FetchAsync(0, [&](bool, std::string) { done = true; });
  ASSERT_TRUE(runner.RunUntil([&] { return done; }, 2));
  plat::RemoteConfig::Get().ActivateAsync();
  // Activation was started without a callback to wait for, so a few frames are run to let it
  // finish.
  runner.RunFrames(2);
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("a"), "text");
  // A value that is not a string is handed out as its JSON text, so a nested object reaches the
  // caller ready to be parsed.
  EXPECT_EQ(plat::RemoteConfig::Get().GetValue("b"), R"({"n":1})");

  plat::Settings::Set("remote-config-fetch", "fail");
  bool faulted = false;
  plat::RemoteConfig::Get().FetchAsync(0, [&](bool f, std::string) { faulted = f; });
  // The failure is reported through the callback's first argument, so a caller waiting for the
  // fetch is still answered.
  ASSERT_TRUE(runner.RunUntil([&] { return faulted; }, 2));
}

// The ad keys are the typed record: the file fills only its empty fields. Its other keys are
// plain settings, again only where none is set.
TEST_F(StandinsTest, SettingsFileFillsWhatTheCommandLineLeftEmpty) {
  const auto file = dir / "standins.json";
  plat::DataFolder::WriteAllText(file.string(), R"({"ads-fill":"never","ads-latency":2,"ads-fail-display":true,)"
                                                R"("ads-auto-close":0.25,"cloud-signin":"cancel","cloud-status":"Missing"})");
  // This and the next setting are made before the file is loaded and stand for the command line.
  // The file disagrees with both, so the checks show which side wins.
  plat::StandinSettings::ads().fill = plat::StandinSettings::Fill::Always;
  plat::Settings::Set("cloud-signin", "fail");
  plat::StandinSettings::LoadFile(file);
  EXPECT_EQ(plat::StandinSettings::AdsFill(), plat::StandinSettings::Fill::Always);
  EXPECT_EQ(plat::StandinSettings::AdsLatency(), 2);
  EXPECT_TRUE(plat::StandinSettings::AdsFailDisplay());
  EXPECT_EQ(plat::StandinSettings::ads().autoClose, 0.25);
  EXPECT_EQ(plat::StandinSettings::AdsShowSeconds(), 1) << "a key in neither keeps its default";
  EXPECT_EQ(plat::Settings::GetOr("cloud-signin", ""), "fail");
  EXPECT_EQ(plat::Settings::GetOr("cloud-status", ""), "Missing");
  EXPECT_FALSE(plat::Settings::Get("ads-latency")) << "an ad key is no plain setting";
}

TEST_F(StandinsTest, SettingsFileWithABadValueIsRefusedWhole) {
  const auto file = dir / "standins.json";
  // The valid key comes first on purpose: a loader that applied values while reading would already
  // have set the latency when it met the bad one.
  plat::DataFolder::WriteAllText(file.string(), R"({"ads-latency":2,"ads-fill":"sometimes"})");
  try {
    plat::StandinSettings::LoadFile(file);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    // The message has to name the key, the accepted words and the value found, so that whoever
    // wrote the file can correct it from the text alone.
    EXPECT_NE(std::string(e.what()).find("\"ads-fill\" needs always, never or rate, got \"sometimes\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(plat::StandinSettings::ads().latency) << "a refused file sets nothing";
}

TEST_F(StandinsTest, AnalyticsAndAttributionAreWrittenAsJsonLines) {
  // The parameters are expected in the order given, i, d, s, and not sorted by name. The whole
  // number is written as 3, without a decimal part.
  plat::CloudServices::Get().LogEvent("e", {{"i", 3}, {"d", 1.5}, {"s", "x"}});
  plat::AttributionEvent ev;
  ev.token = "abc123";
  plat::AttributionSdk::Get().TrackEvent(ev);
  // Compares the full list of lines, so an extra or repeated entry fails as well. That works
  // because each test starts with an empty data folder.
  EXPECT_EQ(plat::ServiceLog::ReadLines("analytics"),
            (std::vector<std::string>{R"({"event":"e","params":{"i":3,"d":1.5,"s":"x"}})"}));
  EXPECT_EQ(plat::ServiceLog::ReadLines("attribution"),
            (std::vector<std::string>{R"({"event":"event","token":"abc123"})"}));
}

TEST_F(StandinsTest, AttributionIdAppearsAfterItsDelay) {
  plat::Settings::Set("attribution-adid-delay", "1");
  plat::AttributionSdk::Get().Start({"app", "production"});
  // Until the delay of one second has passed the id is an empty string, which callers have to
  // treat as not known yet.
  EXPECT_EQ(plat::AttributionSdk::Get().GetAdid(), "");
  runner.RunSeconds(1.1);
  EXPECT_EQ(plat::AttributionSdk::Get().GetAdid().size(), 32u);
}

TEST_F(StandinsTest, NotificationsNeedInitialisationAndReplaceBySameId) {
  auto* m = plat::GameObject::Create("N")->AddComponent<plat::LocalNotificationManager>();
  // Before Initialize the manager hands out no notification, so callers must be ready for null.
  EXPECT_EQ(m->CreateNotification(), nullptr);
  m->Initialize({});
  auto n = m->CreateNotification();
  n->id = 1;
  n->title = "a";
  m->ScheduleNotification(n);
  n->title = "b";
  // The same id is scheduled again with another title. The pending list must still hold one entry,
  // now with the new title, and not two.
  m->ScheduleNotification(n);
  ASSERT_EQ(m->pending().size(), 1u);
  EXPECT_EQ(m->pending()[0].notification.title, "b");
  m->CancelNotification(1);
  EXPECT_TRUE(m->pending().empty());
  // A damaged store starts empty instead of failing.
  plat::DataFolder::WriteAllText(plat::LocalNotificationManager::StorePath(), "[{\"id\":\"x\"}]");
  // A second manager reads the store when it is initialised. The stored id is text where the test
  // otherwise uses a number, so the entry cannot be used and the list has to come up empty.
  auto* again = plat::GameObject::Create("N2")->AddComponent<plat::LocalNotificationManager>();
  again->Initialize({});
  EXPECT_TRUE(again->pending().empty());
}

}  // namespace
