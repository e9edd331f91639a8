// The game's SDK bootstrap: start-up order, update notice, attribution id, bus tracking.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/services/CloudServiceController.h"
#include "game/services/ORQCustom.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/system/Settings.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQCore.h"

namespace servicestest {
namespace {

// Keeps the first text of each message it is given. The bus is handed its address, so the test
// takes it off again before the local object goes out of scope.
class Listener : public game::IMessageHandle {
 public:
  void Handle(const game::Message& m) override { texts.push_back(m.Text(0)); }
  std::vector<std::string> texts;
};

class ORQCustomTest : public ServicesFixture {
 protected:
  // The base SetUp has to come first because it clears the settings; run afterwards, it would wipe
  // the host, app id and login flag written here. Restart in the fixture calls this override too,
  // so a restarted run gets the same values.
  void SetUp() override {
    ServicesFixture::SetUp();
    // A config host that refuses at once: the core falls back to production.
    plat::Settings::Set("orq.host.config", "http://127.0.0.1:9");
    plat::Settings::Set("orq.appId", "test-app");
    plat::Settings::Set("orq.autoLogin", "false");
    // The reset precedes the batch size so that it cannot undo the override, and the hosts are
    // loaded last, once the setting they are read from is in place.
    orq::Constants::ResetDefaults();
    orq::Constants::LogBatchSize = 1000;  // keep every event in the queue to read it back
    orq::DomainHelper::LoadHostsFromSettings();
  }

  // Builds the systems in dependency order and lets them run for 1.1 s before the bootstrap
  // exists. Times in the tests therefore count from the creation of custom, not from the start of
  // the engine.
  void Create(int currentLevel, int maxLevel) {
    auto* root = plat::GameObject::Create("Systems");
    bus = root->AddComponent<game::MessageManager>();
    data = root->AddComponent<game::DataController>();
    // A stub that drops its values, so that properties collects just what the bootstrap itself
    // sends.
    root->AddComponent<game::CloudServiceController>()->setUserProperty = [](int, const std::string&) {};
    core = plat::GameObject::Create("ORQ")->AddComponent<orq::ORQCore>();
    runner.RunSeconds(1.1);
    // Callers pass different numbers for the two levels, such as 7 and 9, so that an event shows
    // which of them it was built from.
    data->currentLevel = currentLevel;
    data->gameData.maxLevelUnlock = maxLevel;
    custom = plat::GameObject::Create("Custom")->AddComponent<game::ORQCustom>();
    // Stands in for the update check and answers inside the call itself. updateAnswer picks the
    // callback: 0 and 1 report an update with that number as its kind, 2 reports none and is the
    // default, 3 reports an error.
    custom->getUpdate = [this](const std::string& language, game::ORQCustom::UpdateInfoCallback onInfo,
                               std::function<void()> nothing, std::function<void(long long, const std::string&)> error) {
      updateLanguage = language;
      if (updateAnswer == 0) onInfo(0, "https://example.test/app");
      if (updateAnswer == 1) onInfo(1, "https://example.test/app");
      if (updateAnswer == 2) nothing();
      if (updateAnswer == 3) error(0, "update check failed");
    };
    custom->setUserProperty = [this](int preset, const std::string& value) { properties.emplace_back(preset, value); };
  }

  // Events queued for the backend, as "name p1=v1 p2=v2 ...".
  std::vector<std::string> Queued() {
    // Reading takes the events off the queue, so a call whose result is ignored serves to throw
    // away what start-up queued, and a second call returns just what came after the first.
    std::vector<std::string> out;
    for (const auto& e : core->requestQueue.DequeueUpTo(1000)) {
      std::string line = e.eventName();
      for (const auto& p : e.parameters) {
        // The time and the SDK version are left out so that a whole line can be compared with a
        // fixed string.
        if (p.name == "utcTime" || p.name == "sdkVersion") continue;
        line += " " + p.name + "=" + p.value;
      }
      out.push_back(line);
    }
    return out;
  }

  void Send(game::Message m) { bus->SendMessage(m); }

  game::MessageManager* bus = nullptr;
  game::DataController* data = nullptr;
  orq::ORQCore* core = nullptr;
  game::ORQCustom* custom = nullptr;
  int updateAnswer = 2;
  std::string updateLanguage;
  std::vector<std::pair<int, std::string>> properties;
};

TEST_F(ORQCustomTest, StartUpSetsTheEnvironmentListensAfterHalfASecondAndSetsTheId) {
  Create(7, 9);
  // The two runs close in on the half second: no subscriber at 0.45 s, one per message type at
  // 0.55 s.
  runner.RunSeconds(0.45);
  EXPECT_EQ(bus->SubscriberCount(game::TeeMessageType::OnCoinChange), 0);
  runner.RunSeconds(0.1);
  for (auto t : {game::TeeMessageType::OnCoinChange, game::TeeMessageType::OnGameStart, game::TeeMessageType::OnGameLose,
                 game::TeeMessageType::OnCompleteLevel, game::TeeMessageType::OnQuitLevel}) {
    EXPECT_EQ(bus->SubscriberCount(t), 1) << static_cast<int>(t);
  }
  EXPECT_EQ(updateLanguage, "en");
  // The id is not yet sent at 0.55 s. It arrives during the longer wait below, and exactly once.
  EXPECT_TRUE(properties.empty());
  ASSERT_TRUE(RunUntil([this] { return LogContains("ORQ Environment: Production"); }, 3));
  runner.RunSeconds(5);
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0].first, 11);
  EXPECT_EQ(properties[0].second, plat::AttributionSdk::Get().GetAdid());
}

TEST_F(ORQCustomTest, MessagesBeforeTheSubscriptionAreNotTracked) {
  Create(7, 9);
  // The bus does not hold messages back for later subscribers: this one is gone by the time the
  // bootstrap listens, even though the run then passes the half second.
  Send(game::Message(game::TeeMessageType::OnGameStart));
  runner.RunSeconds(0.6);
  EXPECT_FALSE(LogContains("Tracking ORQ"));
}

TEST_F(ORQCustomTest, UpdateNoticeOnlyForAnOptionalUpdate) {
  // Each pair is an update answer and the number of notices expected for it; kind 0 alone produces
  // one.
  const std::pair<int, int> table[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}};
  bool first = true;
  for (auto [answer, notices] : table) {
    SCOPED_TRACE(answer);
    // The first pass uses the engine that SetUp has just made; each later pass needs a new one,
    // with an empty log, before Create builds the systems again.
    if (!first) Restart();
    first = false;
    updateAnswer = answer;
    Listener listener;
    Create(1, 1);
    // The listener joins right after Create, before any frame runs the bootstrap, so a notice sent
    // during the 0.6 s cannot be missed.
    bus->AddSubcriber(game::TeeMessageType::OnNotification, &listener);
    runner.RunSeconds(0.6);
    ASSERT_EQ(static_cast<int>(listener.texts.size()), notices);
    if (notices) {
      EXPECT_EQ(listener.texts[0],
                "You There is a new version, do you want to update to add new levels, access the link "
                "https://example.test/app");
    }
    EXPECT_EQ(LogContains("update check failed"), answer == 3);
    bus->RemoveSubcriber(game::TeeMessageType::OnNotification, &listener);
  }
}

TEST_F(ORQCustomTest, CoinFlowsReachBothDestinationsWithTheirOwnTexts) {
  Create(7, 9);
  runner.RunSeconds(0.6);
  // Discards the events queued during start-up, so that the three messages below account for the
  // whole queue.
  Queued();
  Send(game::Message(game::TeeMessageType::OnCoinChange, {"earn", "IAA", "ads_win_lv", 400}));
  Send(game::Message(game::TeeMessageType::OnCoinChange, {"spend", "shop", "skin_3", 900}));
  // A flow that is neither earn nor spend. It takes the spend path, which is why the analytics
  // side ends up with two spend events and one earn event.
  Send(game::Message(game::TeeMessageType::OnCoinChange, {"refund", "shop", "skin_3", 5}));
  const auto queued = Queued();
  ASSERT_EQ(queued.size(), 3u);
  // targetLevel is the highest unlocked level, 9, not the current level 7, and earn becomes
  // flowType=1.
  EXPECT_EQ(queued[0],
            "resource_log targetLevel=9 flowType=1 currency=coin source=IAA sourceDetail=ads_win_lv amount=400 group= "
            "subGroup= userType=0");
  EXPECT_EQ(queued[1].find("resource_log targetLevel=9 flowType=2 currency=coin source=shop"), 0u);
  EXPECT_EQ(queued[2].find("flowType=2"), queued[1].find("flowType=2"));  // not "earn": a spend
  EXPECT_TRUE(LogContains("Tracking ORQ : LogEarnCoin source = IAA sourceDetai = ads_win_lv amount = 400"));
  EXPECT_TRUE(LogContains("Tracking ORQ : LogSpendCoin source = shop sourceDetai = skin_3 amount = 900"));
  const auto earn = AnalyticsEvents("earn_virtual_currency");
  ASSERT_EQ(earn.size(), 1u);
  EXPECT_EQ(earn[0],
            R"({"event":"earn_virtual_currency","params":{"virtual_currency_name":"Coin","value":400,"item_name":"ads_win_lv"}})");
  EXPECT_EQ(AnalyticsEvents("spend_virtual_currency").size(), 2u);
}

TEST_F(ORQCustomTest, MalformedAmountIsReportedAndNotTracked) {
  Create(7, 9);
  runner.RunSeconds(0.6);
  Queued();
  // The text begins with digits, so a lenient parser would read 12 from it. The whole text has to
  // be a number, otherwise neither an event nor a partial amount is queued.
  Send(game::Message(game::TeeMessageType::OnCoinChange, {"earn", "IAA", "x", std::string("12abc")}));
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(LogContains("is not a whole number"));
}

TEST_F(ORQCustomTest, LevelEventsReportThePlayedLevel) {
  Create(7, 9);
  runner.RunSeconds(0.6);
  Queued();
  Send(game::Message(game::TeeMessageType::OnGameStart));
  Send(game::Message(game::TeeMessageType::OnGameLose));
  Send(game::Message(game::TeeMessageType::OnQuitLevel));
  // Completion adds no level_log: four messages go out and three events are queued, all with the
  // current level 7 and not the unlocked level 9.
  Send(game::Message(game::TeeMessageType::OnCompleteLevel));
  const auto queued = Queued();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0].find("level_log currentLevel=7 levelStatus=start"), 0u);
  EXPECT_EQ(queued[1].find("level_log currentLevel=7 levelStatus=lose"), 0u);
  EXPECT_EQ(queued[2].find("level_log currentLevel=7 levelStatus=quit"), 0u);
  EXPECT_NE(queued[0].find("userType=0"), std::string::npos);
  EXPECT_TRUE(LogContains("Tracking ORQ : level = 7 status = start"));
  EXPECT_EQ(AnalyticsEvents("EventLevelStart").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("EventLevelEnd").size(), 1u);  // the loss; a quit sends none
  // The level travels to analytics as text, hence the quotes around the 7.
  EXPECT_NE(AnalyticsEvents("EventLevelStart")[0].find(R"("ParameterLevelName":"7")"), std::string::npos);
}

TEST_F(ORQCustomTest, DestroyedBootstrapLeavesTheBus) {
  Create(7, 9);
  runner.RunSeconds(0.6);
  // One frame lets the destruction go through before the count is read. A subscriber left behind
  // would be called by the bus after its object is gone.
  plat::Destroy(custom->gameObject());
  runner.RunFrames(1);
  EXPECT_EQ(bus->SubscriberCount(game::TeeMessageType::OnGameStart), 0);
}

}  // namespace
}  // namespace servicestest
