/*
 * Walks one session from start to finish against the test server: fetch the configuration, pass
 * its environment to the core, log in, log ten events and read them back from the server's store.
 * Each stage is pumped until its result shows, because the next one builds on it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"

namespace orq::test {

class LoginFlowTest : public SdkTestEnvironment {};

TEST_F(LoginFlowTest, ConfigThenLoginThenBatchReachesServer) {
  StartServer(R"({"environment": 0, "configData": "payload"})");
  ORQCore* core = CreateCore();
  runner.RunFrames(1);

  std::optional<ConfigResponse> config;
  bool called = false;
  core->GetConfig([&](std::optional<ConfigResponse> r) { called = true; config = r; }, "");
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->environment, 0);
  EXPECT_EQ(config->data, "payload");

  core->SetEnvironment(static_cast<Environment>(config->environment));
  core->Init();
  ASSERT_TRUE(PumpUntil([&] { return core->IsLoggedIn(); }));
  EXPECT_FALSE(core->UserId.empty());

  // Ten events fill exactly one batch, so the wait asks for ten stored events and a single batch
  // body.
  for (int i = 0; i < 10; ++i) ORQAnalytics::LevelLog(i + 1, LevelTrackingStatus::start, "", "0", "");
  ASSERT_TRUE(PumpUntil([&] { return server->StoredEvents().size() == 10 && BatchBodies().size() == 1; }));
  auto events = server->StoredEvents();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(events[i].event.eventName, "level_log");
    ASSERT_GE(events[i].event.parameters.size(), 3u);
    // The third parameter carries the level, so event 0 must hold "1" and event 9 "10".
    EXPECT_EQ(events[i].event.parameters[2].second, std::to_string(i + 1));
  }
}

}  // namespace orq::test
