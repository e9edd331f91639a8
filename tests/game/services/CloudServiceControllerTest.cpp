// Remote configuration with shipped fallbacks, test mode, test devices, analytics and sign-in.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/data/DataController.h"
#include "game/services/CloudServiceController.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"

namespace servicestest {
namespace {

// Each test sets the server's values, creates one bridge and lets the runner's frames carry its
// fetch to the end. What the bridge did is then read from its getters, the log, the analytics
// events and the captured user properties.
class CloudServiceControllerTest : public ServicesFixture {
 protected:
  // The bridge after its fetch has been activated.
  game::CloudServiceController* CreateFetched(std::map<std::string, std::string> remote, bool testMode = false) {
    // The server's values have to be in place before the bridge exists, since nothing here asks it
    // to fetch: it does so by itself as frames run.
    plat::RemoteConfig::Get().SetServerValues(std::move(remote));
    auto* cloud = plat::GameObject::Create("Cloud")->AddComponent<game::CloudServiceController>();
    cloud->isTestMode = testMode;
    // Set before the first frame runs, so a property sent as soon as the fetch ends is still
    // caught.
    cloud->setUserProperty = [this](int preset, const std::string& value) {
      properties.emplace_back(preset, value);
    };
    // The marker becoming readable is the sign that the fetch was activated. Every map passed in
    // must therefore hold marker = 1, or this waits out its 5 seconds and fails the test.
    EXPECT_TRUE(RunUntil([] { return plat::RemoteConfig::Get().GetValue("marker") == "1"; }, 5));
    return cloud;
  }
  // A missing resource reads as empty text, the same as an empty one.
  static std::string Resource(const std::string& name) { return plat::Resources::LoadText(name).value_or(""); }
  std::vector<std::pair<int, std::string>> properties;
};

TEST_F(CloudServiceControllerTest, GettersPreferNonEmptyRemoteValuesExceptLevelTablesInTestMode) {
  const std::map<std::string, std::string> remote = {{"marker", "1"},
                                                      {"Level_Config", R"({"listLevelData":[]})"},
                                                      {"LevelRandomConfig", ""},
                                                      {"Info_Max_Level", "remote info"},
                                                      {"Player_Classify_Data", R"({"LevelInterAds":4})"}};
  // The same remote values serve both rounds, so any difference in the results comes from test
  // mode alone.
  for (bool testMode : {false, true}) {
    SCOPED_TRACE(testMode);
    if (testMode) Restart();
    auto* cloud = CreateFetched(remote, testMode);
    // In test mode the level table and the maximum-level info come from the shipped text although
    // remote values exist. The player classification stays remote in both modes.
    EXPECT_EQ(cloud->GetLevelConfig(), testMode ? Resource("Level_Config") : R"({"listLevelData":[]})");
    EXPECT_EQ(cloud->GetLevelRandom(), Resource("LevelRandomConfig"));  // empty remote value
    EXPECT_EQ(cloud->GetInfoMaxLevel(), testMode ? Resource("Info_Max_Level") : "remote info");
    EXPECT_EQ(cloud->GetPlayerClassifyData(), R"({"LevelInterAds":4})");
    EXPECT_TRUE(LogContains(testMode ? "isTestMode = True" : "isTestMode = False"));
  }
}

TEST_F(CloudServiceControllerTest, DataControllerLoadsTheRemoteLevelTable) {
  CreateFetched({{"marker", "1"},
                 {"Level_Config", R"({"listLevelData":[{"level":1,"typeLevel":0,"pointStart":77}]})"}});
  auto* data = plat::GameObject::Create("Data")->AddComponent<game::DataController>();
  // Loaded by a direct call after the fetch, so the test need not wait for the controller's timed
  // load.
  data->LoadDataConfig();
  const auto level = data->GetDataByLevel(1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->pointStart, 77);
  EXPECT_FALSE(data->GetDataByLevel(2)) << "only the remote table's levels exist";
}

TEST_F(CloudServiceControllerTest, MissingRemoteValueUsesTheShippedText) {
  auto* cloud = CreateFetched({{"marker", "1"}});
  EXPECT_EQ(cloud->GetPlayerClassifyData(), Resource("Player_Classify_Data"));
  // Without these two checks a missing shipped file would go unnoticed, because the comparison
  // above would then hold between two empty texts.
  EXPECT_FALSE(Resource("Player_Classify_Data").empty());
  EXPECT_FALSE(Resource("Info_Max_Level").empty());
}

TEST_F(CloudServiceControllerTest, TestDeviceFromTheRemoteListElseTheShippedOne) {
  const std::string id = plat::DeviceInfo::DeviceUniqueIdentifier();
  // The device's id is spliced in as the second entry, so a search that looked only at the first
  // would fail.
  auto* cloud = CreateFetched({{"marker", "1"}, {"test_ids", R"({"ids":["someone-else",")" + id + R"("]})"}});
  EXPECT_TRUE(cloud->IsTestDevice());
  EXPECT_TRUE(LogContains("test = True"));
  EXPECT_TRUE(LogContains(id));

  Restart();
  // An empty remote list counts as no list, so the shipped one decides.
  cloud = CreateFetched({{"marker", "1"}, {"test_ids", ""}});
  EXPECT_FALSE(cloud->IsTestDevice());  // the shipped list names no device
  EXPECT_TRUE(LogContains("test = False"));
}

TEST_F(CloudServiceControllerTest, FinishedFetchReloadsTheTablesAndSendsThePushToken) {
  // The data controller comes first, so that there are tables to replace when the bridge finishes
  // its fetch.
  auto* data = plat::GameObject::Create("Data")->AddComponent<game::DataController>();
  const auto before = data->levelConfig;
  CreateFetched({{"marker", "1"}});
  EXPECT_NE(data->levelConfig, before);  // replaced before the data controller's own 1-s load
  ASSERT_TRUE(RunUntil([this] { return !properties.empty(); }, 2));
  EXPECT_EQ(properties[0].first, 7);
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(properties[0].second.rfind("push-", 0), 0u);
  EXPECT_EQ(plat::CloudServices::Get().tokenRequests(), 1);
}

TEST_F(CloudServiceControllerTest, FaultedFetchIsLoggedAndTheTablesReloadAnyway) {
  plat::Settings::Set("remote-config-fetch", "fail");
  auto* data = plat::GameObject::Create("Data")->AddComponent<game::DataController>();
  const auto before = data->levelConfig;
  // CreateFetched would not do here: it waits for a marker that a failed fetch does not deliver.
  plat::GameObject::Create("Cloud")->AddComponent<game::CloudServiceController>()->setUserProperty = [](int,
                                                                                                        const std::string&) {};
  ASSERT_TRUE(RunUntil([this] { return LogContains("cant fetch remote config"); }, 2));
  EXPECT_NE(data->levelConfig, before);
}

TEST_F(CloudServiceControllerTest, UnavailableDependenciesLoadTablesOnceAndStartNothing) {
  plat::Settings::Set("cloud-status", "UnavailableMissing");
  auto* data = plat::GameObject::Create("Data")->AddComponent<game::DataController>();
  const auto before = data->levelConfig;
  auto* cloud = plat::GameObject::Create("Cloud")->AddComponent<game::CloudServiceController>();
  ASSERT_TRUE(RunUntil([this] { return LogContains("UnavailableMissing"); }, 2));
  // One more frame gives a reload that follows the log line time to happen.
  runner.RunFrames(1);
  EXPECT_NE(data->levelConfig, before);
  EXPECT_EQ(plat::RemoteConfig::Get().fetchCount(), 0);
  EXPECT_EQ(plat::CloudServices::Get().tokenRequests(), 0);
  EXPECT_EQ(cloud->auth, nullptr);
  std::string failure;
  // With no sign-in service the failure callback must run inside the call itself, as no frame is
  // run before the check. The success callback is null, so it must not be reached.
  cloud->SignInWithFBToken("token", nullptr, [&failure](const std::string& f) { failure = f; });
  EXPECT_FALSE(failure.empty());
  cloud->TrackAdsInterstitial("win_to_next");  // analytics still reach the service
  EXPECT_EQ(AnalyticsEvents("full_ads").size(), 1u);
}

TEST_F(CloudServiceControllerTest, AnalyticsEventsCarryTheirParametersInOrder) {
  auto* data = plat::GameObject::Create("Data")->AddComponent<game::DataController>();
  // Lets the controller's own 1-s load pass first, so that it cannot overwrite the values set by
  // hand below.
  runner.RunSeconds(1.1);
  data->currentLevel = 7;
  // Deliberately different from currentLevel: the level events must report 7, the level being
  // played, and not 9.
  data->gameData.maxLevelUnlock = 9;
  auto* cloud = CreateFetched({{"marker", "1"}});
  cloud->TrackAdsReward("coin_free", 1, 0);
  cloud->TrackAdsInterstitial("win_to_next");
  cloud->LogLevelStart();
  cloud->LogLevelEnd();
  cloud->LogEarn("Coin", 400, "ads_win_lv");
  cloud->LogSpend("Coin", 50, "skin_shop");
  cloud->LogErrorBoard();
  // Lines are compared as whole text, so parameter order and type both count: the level is the
  // string "7", while amounts and ad counts are plain numbers. The rewarded ad passes on the
  // counts it is given; the interstitial reports 0 shown and 1 viewed by itself.
  const std::pair<const char*, const char*> expected[] = {
      {"ads_reward", R"({"event":"ads_reward","params":{"source":"coin_free","ads_show":1,"ads_viewed":0}})"},
      {"full_ads", R"({"event":"full_ads","params":{"source":"win_to_next","ads_show":0,"ads_viewed":1}})"},
      {"EventLevelStart", R"({"event":"EventLevelStart","params":{"ParameterLevelName":"7"}})"},
      {"EventLevelEnd", R"({"event":"EventLevelEnd","params":{"ParameterLevelName":"7"}})"},
      {"earn_virtual_currency",
       R"({"event":"earn_virtual_currency","params":{"virtual_currency_name":"Coin","value":400,"item_name":"ads_win_lv"}})"},
      {"spend_virtual_currency",
       R"({"event":"spend_virtual_currency","params":{"virtual_currency_name":"Coin","value":50,"item_name":"skin_shop"}})"},
      {"NoItemOnBoard", R"({"event":"NoItemOnBoard","params":{}})"},
  };
  for (auto [name, line] : expected) {
    const auto events = AnalyticsEvents(name);
    ASSERT_EQ(events.size(), 1u) << name;
    EXPECT_EQ(events[0], line);
  }
}

TEST_F(CloudServiceControllerTest, TaskStartIsSentOncePerTaskId) {
  auto* cloud = CreateFetched({{"marker", "1"}});
  cloud->LogEventTaskStart("t1");
  cloud->LogEventTaskStart("t1");
  cloud->LogEventTaskStart("t2");
  // Three calls with two different ids leave two events, the repeated t1 being dropped.
  EXPECT_EQ(AnalyticsEvents("level_start").size(), 2u);
  EXPECT_TRUE(plat::Prefs::HasKey("t1start"));
  // The mark is the key's presence, as its value is empty. The default "x" would come back if
  // nothing were stored, which tells the two apart.
  EXPECT_EQ(plat::Prefs::GetString("t1start", "x"), "");
}

TEST_F(CloudServiceControllerTest, SignInOutcomes) {
  struct Case {
    const char* mode;
    bool success;
    const char* failurePrefix;
  };
  const Case cases[] = {{"ok", true, ""}, {"cancel", false, "Sign-in was cancelled"}, {"fail", false, "Sign-in failed: "}};
  auto* cloud = CreateFetched({{"marker", "1"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode is changed between calls on the same bridge, so it has to be read at each sign-in
    // and not once at creation.
    plat::Settings::Set("cloud-signin", c.mode);
    int successes = 0, failures = 0;
    std::string text;
    cloud->SignInWithGoogle(
        "id-token", [&](const std::string& t) { ++successes, text = t; },
        [&](const std::string& t) { ++failures, text = t; });
    // Waits for either callback, so a wrong outcome shows up in the counts below and not as a
    // timeout.
    ASSERT_TRUE(RunUntil([&] { return successes + failures > 0; }, 2));
    // Extra frames give a second callback the chance to arrive and spoil the exact counts.
    runner.RunFrames(2);
    EXPECT_EQ(successes, c.success ? 1 : 0);
    EXPECT_EQ(failures, c.success ? 0 : 1);
    EXPECT_EQ(text.rfind(c.success ? "Logged in successfully" : c.failurePrefix, 0), 0u) << text;
  }
}

}  // namespace
}  // namespace servicestest
