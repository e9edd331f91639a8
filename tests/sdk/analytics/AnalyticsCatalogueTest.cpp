/*
 * Checks analytics events at two places: as items still waiting in the core's queue, and as events
 * a test server has stored after a login. The queue tests call the static logging methods, take
 * the items out and compare event name and parameters in order; a helper checks the two leading
 * parameters and cuts them off. The runner moves engine time, so measured durations come out as
 * exact whole seconds. The backend tests set a batch size of 1 in the server's answer so that an
 * event need not wait for others, and one of them resets engine and trackers to act out a restart
 * on the same data folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/system/DataFolder.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/analytics/ORQLevelDuration.h"
#include "sdk/analytics/ORQTaskQuestDuration.h"
#include "sdk/analytics/ORQTimePlay.h"
#include "platform/net/HttpClient.h"
#include "platform/engine/Time.h"

#include <cmath>
#include "sdk/core/Constants.h"

namespace orq::test {

using Params = std::vector<std::pair<std::string, std::string>>;

// Events stay queued: no login, and a batch size no test reaches.
class AnalyticsCatalogueTest : public SdkTestEnvironment {
 protected:
  ORQCore* core = nullptr;
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    core = CreateCore();
    runner.RunFrames(1);
    Constants::LogBatchSize = 1000;
  }
  // Removes what it returns, so a second call sees just the events logged since. The limit equals
  // the batch size set in SetUp, which is more than a test here queues.
  std::vector<EventItem> Taken() { return core->requestQueue.DequeueUpTo(1000); }
  // Parameters after utcTime and sdkVersion, which are checked here.
  static Params Tail(const EventItem& e) {
    EXPECT_GE(e.parameters.size(), 2u);
    EXPECT_EQ(e.parameters[0].name, "utcTime");
    EXPECT_EQ(e.parameters[1].name, "sdkVersion");
    EXPECT_EQ(e.parameters[1].value, "1.1.6.0");
    Params out;
    // Index i of the result is parameter i + 2 of the event: Tail(e)[2] is the event's fifth
    // parameter. Order and repeated names are kept, which a map would lose.
    for (size_t i = 2; i < e.parameters.size(); ++i) out.emplace_back(e.parameters[i].name, e.parameters[i].value);
    return out;
  }
};

// One row of the table. The logging call is wrapped in a function because rows are built before a
// test runs; the call must wait until SetUp has made the core.
struct CatalogueCase {
  const char* name;
  std::function<void()> call;
  std::string eventName;
  // Expected parameters without the two leading ones. Vectors of pairs compare in order, so a
  // swapped pair fails even when the values are right.
  Params params;
};

class CatalogueWireTest : public AnalyticsCatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueWireTest, ParametersInWireOrderAndForm) {
  GetParam().call();
  auto events = Taken();
  // Fatal, because events[0] is read next. Exactly one also shows that the call queued no extra
  // event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventName(), GetParam().eventName);
  EXPECT_EQ(Tail(events[0]), GetParam().params);
}

// Most calls take group, userType, subGroup, while the event carries group, subGroup, userType:
// "g", "u", "s" goes out as g, s, u. FunnelLog already takes subGroup before userType. Rows with
// three different letters catch a mix-up. The last argument turns the row's name into the test's
// suffix, so names must be unique and use characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueWireTest,
    ::testing::Values(
        CatalogueCase{"levelLog", [] { ORQAnalytics::LevelLog(7, LevelTrackingStatus::lose, 33, "g", "u", "s"); },
                      "level_log",
                      {{"currentLevel", "7"}, {"levelStatus", "lose"}, {"duration", "33"}, {"group", "g"},
                       {"subGroup", "s"}, {"userType", "u"}}},
        CatalogueCase{"taskQuestLog",
                      [] { ORQAnalytics::TaskQuestLog(4, "t", 2, TaskQuestStatus::candone, 9, "g", "u", "s"); },
                      "task_quest_log",
                      {{"targetLevel", "4"}, {"taskName", "t"}, {"taskPriority", "2"}, {"status", "candone"},
                       {"duration", "9"}, {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}}},
        CatalogueCase{"adImpressionNames",
                      [] {
                        // This overload turns its enums into their names. AdsLog, further down,
                        // sends the same AdType::videoReward as the number 2, so the two events
                        // must not share one conversion.
                        ORQAnalytics::AdImpressionLog(3, AdPlatform::Applovin, "src", AdType::videoReward, 0.25, "g",
                                                      "u", "s");
                      },
                      "ad_impression_log",
                      {{"targetLevel", "3"}, {"adPlatform", "Applovin"}, {"adSource", "src"},
                       {"adType", "videoReward"}, {"value", "0.25"}, {"group", "g"}, {"subGroup", "s"},
                       {"userType", "u"}}},
        CatalogueCase{"adImpressionTexts",
                      [] { ORQAnalytics::AdImpressionLog(3, "max", "src", "banner", 1.5, "", "0", ""); },
                      "ad_impression_log",
                      {{"targetLevel", "3"}, {"adPlatform", "max"}, {"adSource", "src"}, {"adType", "banner"},
                       {"value", "1.5"}, {"group", ""}, {"subGroup", ""}, {"userType", "0"}}},
        CatalogueCase{"adsLogNumbers",
                      [] { ORQAnalytics::AdsLog(9, AdType::videoReward, "skip_lv", "", "1", AdActionType::click, ""); },
                      "ads_log",
                      {{"targetLevel", "9"}, {"adType", "2"}, {"adWhere", "skip_lv"}, {"group", ""},
                       {"subGroup", ""}, {"userType", "1"}, {"actionType", "2"}}},
        CatalogueCase{"resourceLogSpend",
                      [] {
                        // The amount stays positive for spending; the direction is carried by
                        // flowType alone, here as the number 2.
                        ORQAnalytics::ResourceLog(9, FlowType::spend, "coin", "shop", "skin_3", 400, "", "0", "");
                      },
                      "resource_log",
                      {{"targetLevel", "9"}, {"flowType", "2"}, {"currency", "coin"}, {"source", "shop"},
                       {"sourceDetail", "skin_3"}, {"amount", "400"}, {"group", ""}, {"subGroup", ""},
                       {"userType", "0"}}},
        CatalogueCase{"funnelLog", [] { ORQAnalytics::FunnelLog("onboard", 3, "tap", "g", "s", "u"); }, "funnel_log",
                      {{"funnelName", "onboard"}, {"actionName", "tap"}, {"priority", "3"}, {"group", "g"},
                       {"subGroup", "s"}, {"userType", "u"}}},
        CatalogueCase{"realTimePlayTruncates", [] { ORQAnalytics::TimePlayRealTimeLog(2.9f); },
                      "time_play_realtime_log", {{"duration", "2"}}},
        CatalogueCase{"unknownEnumAsNumber",
                      [] { ORQAnalytics::LevelLog(1, static_cast<LevelTrackingStatus>(9), 0, "", "0", ""); },
                      "level_log",
                      {{"currentLevel", "1"}, {"levelStatus", "9"}, {"duration", "0"}, {"group", ""},
                       {"subGroup", ""}, {"userType", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three ways to be turned away before the queue: an event name of blanks, a task name of one
// blank, and a play time of 0.9 s, which cuts down to 0 whole seconds. The catalogue's 2.9 s is
// cut the same way but leaves 2 and is sent.
TEST_F(AnalyticsCatalogueTest, RejectedNamesLogTheirLineAndQueueNothing) {
  ORQAnalytics::LogEvent("   ", {Parameter("a", "1")});
  EXPECT_TRUE(LogContains("eventName is null or empty!!"));
  ORQAnalytics::TaskQuestLog(1, " ", 1, TaskQuestStatus::start, "", "0", "");
  EXPECT_TRUE(LogContains("taskName is null or empty!!"));
  ORQAnalytics::TimePlayRealTimeLog(0.9f);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(AnalyticsCatalogueTest, EmptyParameterNameIsDroppedButTheEventGoes) {
  ORQAnalytics::LogEvent("custom", {Parameter("", "x"), Parameter("k", "v"), Parameter("k", "w")});
  EXPECT_TRUE(LogContains("Parameter name is null or empty!!"));
  auto events = Taken();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Tail(events[0]), (Params{{"k", "v"}, {"k", "w"}}));
  // On the wire a repeated name is one key holding the later value.
  auto wire = nlohmann::ordered_json::parse(events[0].ToJson());
  EXPECT_EQ(wire["parameters"]["k"], "w");
  // Three keys: utcTime, sdkVersion and the single k that is left of the two.
  EXPECT_EQ(wire["parameters"].size(), 3u);
}

// This overload takes no duration and asks the tracker instead. Start gives 0, the win 42 s later
// gives 42, and the second win gives 0 because the first one ended the measurement. Tail index 2
// is the duration, after currentLevel and levelStatus.
TEST_F(AnalyticsCatalogueTest, LevelLogMeasuresWithTheLevelTracker) {
  ORQAnalytics::LevelLog(5, LevelTrackingStatus::start, "", "0", "");
  runner.RunSeconds(42);
  ORQAnalytics::LevelLog(5, LevelTrackingStatus::win, "", "0", "");
  ORQAnalytics::LevelLog(5, LevelTrackingStatus::win, "", "0", "");
  auto events = Taken();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(Tail(events[0])[2], (std::pair<std::string, std::string>{"duration", "0"}));
  EXPECT_EQ(Tail(events[1])[2], (std::pair<std::string, std::string>{"duration", "42"}));
  EXPECT_EQ(Tail(events[2])[2], (std::pair<std::string, std::string>{"duration", "0"}));
}

// Reporting candone reads the clock without stopping it: 0 at the start, 3 after 3 s, then 3 + 4 =
// 7 at done. The first done removes the task, so the repeated one finds nothing and gives 0.
TEST_F(AnalyticsCatalogueTest, TaskKeepsRunningAfterCandoneUntilDone) {
  ORQAnalytics::TaskQuestLog(1, "q", 1, TaskQuestStatus::start, "", "0", "");
  runner.RunSeconds(3);
  ORQAnalytics::TaskQuestLog(1, "q", 1, TaskQuestStatus::candone, "", "0", "");
  runner.RunSeconds(4);
  ORQAnalytics::TaskQuestLog(1, "q", 1, TaskQuestStatus::done, "", "0", "");
  ORQAnalytics::TaskQuestLog(1, "q", 1, TaskQuestStatus::done, "", "0", "");
  auto events = Taken();
  ASSERT_EQ(events.size(), 4u);
  std::vector<std::string> durations;
  // Index 4 is the duration, after targetLevel, taskName, taskPriority and status.
  for (auto& e : events) durations.push_back(Tail(e)[4].second);
  EXPECT_EQ(durations, (std::vector<std::string>{"0", "3", "7", "0"}));
}

// The test logs nothing itself; running the engine does it. With a delay of 2 s, 4.5 s hold two
// full periods, and the 0.5 s left over must not produce a third event.
TEST_F(AnalyticsCatalogueTest, RealTimePlayLogFollowsThePhysicsStep) {
  Constants::DelaySendTimePlay = 2;
  runner.RunSeconds(4.5);
  auto events = Taken();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].eventName(), "time_play_realtime_log");
  EXPECT_EQ(Tail(events[0]), (Params{{"duration", "2"}}));
  EXPECT_TRUE(LogContains("TimePlayRealTimeLog: 2"));
}

// The static methods can still be called when the engine holds no core. With no queue left to look
// into, getting past the call is the whole check.
TEST_F(AnalyticsCatalogueTest, NoComponentMeansNoEvent) {
  plat::Engine::Get().Reset();
  ASSERT_EQ(ORQService::GetInstance(), nullptr);
  ORQAnalytics::LevelLog(1, LevelTrackingStatus::win, 1, "", "0", "");  // must not crash
  SUCCEED();
}

// ---------------------------------------------------------------- with the backend

class AnalyticsBackendTest : public SdkTestEnvironment {};

TEST_F(AnalyticsBackendTest, LevelLogDurationReachesTheServer) {
  StartServer(R"({"logBatchSize": 1})");
  ORQCore* core = CreateCore();
  ASSERT_TRUE(LoginAndWait(core));
  ORQAnalytics::LevelLog(5, LevelTrackingStatus::start, "", "0", "");
  runner.RunSeconds(42);
  ORQAnalytics::LevelLog(5, LevelTrackingStatus::win, "", "0", "");
  // Replies arrive while frames run, so the test pumps until both level events are stored. Other
  // events may be among them, hence "at least" and the search by name below.
  ASSERT_TRUE(PumpUntil([&] { return server->StoredEvents().size() >= 2; }));
  std::map<std::string, std::string> win;
  // Parameter 3 is levelStatus, after utcTime, sdkVersion and currentLevel; it tells the win from
  // the start event.
  for (const auto& e : server->StoredEvents())
    if (e.event.eventName == "level_log" && e.event.parameters[3].second == "win")
      for (auto& [k, v] : e.event.parameters) win[k] = v;
  EXPECT_EQ(win["duration"], "42");
  EXPECT_EQ(win["currentLevel"], "5");
  // Server-synchronised ticks close to the server's own clock.
  int64_t ticks = std::stoll(win["utcTime"]);
  int64_t now = DateTimeToTicks(std::chrono::time_point_cast<TickDuration>(std::chrono::system_clock::now()));
  // The runner's 42 s pass in engine time, not on the real clock, so the event's stamp should lie
  // 42 s ahead of the system clock. The 5 s margin takes up the real time spent by the test and
  // the synchronisation.
  EXPECT_LT(std::llabs(now + 42 * kTicksPerSecond - ticks), 5 * kTicksPerSecond);
}

TEST_F(AnalyticsBackendTest, TrackerFilesSurviveARestartAndPlayTimeGoesAtLogin) {
  StartServer(R"({"logBatchSize": 1})");
  {
    ORQCore* core = CreateCore();
    ASSERT_TRUE(LoginAndWait(core));
    ORQAnalytics::LevelLog(8, LevelTrackingStatus::start, "", "0", "");
    runner.RunSeconds(30);
    plat::Engine::Get().Quit();
    // Quit is followed by a frame before the files are read; by its end the trackers must have
    // saved.
    runner.RunFrames(1);
  }
  auto levelFile = nlohmann::json::parse(
      plat::DataFolder::ReadAllText(plat::DataFolder::PersistentDataPath() + ORQLevelDuration::FILE_NAME));
  EXPECT_EQ(levelFile["8"], 30);
  auto playFile = nlohmann::json::parse(
      plat::DataFolder::ReadAllText(plat::DataFolder::PersistentDataPath() + "orq_time_play.dat"));
  // At least 30, not exactly: play time may have begun before the level did, as frames also ran
  // during login.
  EXPECT_GE(playFile["time_play"].get<int>(), 30);

  // A new run: fresh engine and trackers, the same data folder.
  plat::Engine::Get().Reset();
  // Replies are picked up by Poll, so the fresh engine needs this hook before the login below can
  // finish.
  plat::FrameHook poll = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
                                                     plat::FramePriority::kNetwork);
  // The trackers are singletons outside the engine. Left as they are, they would still hold their
  // times in memory and the test would pass without reading a file.
  ORQLevelDuration::ResetInstance();
  ORQTaskQuestDuration::ResetInstance();
  ORQTimePlay::ResetInstance();
  // Must come before the new login, so that the front event below belongs to the second run.
  server->Reset();
  ORQCore* core = CreateCore();
  runner.RunFrames(1);  // the start hook loads the files; loaded keys run from here
  const double loadedAt = plat::Time::time();
  core->Init();
  ASSERT_TRUE(PumpUntil([&] { return core->IsLoggedIn(); }));
  ASSERT_TRUE(PumpUntil([&] { return !server->StoredEvents().empty(); }));
  auto first = server->StoredEvents().front().event;
  EXPECT_EQ(first.eventName, "time_play_log");
  // Parameter 2 is the duration, the first after utcTime and sdkVersion. It carries the play time
  // saved by the first run.
  EXPECT_GE(std::stoi(first.parameters[2].second), 30);
  runner.RunSeconds(7);
  const float running = static_cast<float>(plat::Time::time() - loadedAt);
  EXPECT_GE(running, 7.0f);
  // The waits above run an unknown number of frames, so the expected value is built from the
  // engine clock: 30 s from the file plus the time since loading. Float and nearbyint follow the
  // tracker's own rounding, where halves go to the even neighbour: 38.5 gives 38.
  EXPECT_EQ(ORQLevelDuration::GetLevelDuration(8), static_cast<int>(std::nearbyint(30.0f + running)));
}

}  // namespace orq::test
