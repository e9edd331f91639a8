/*
 * Checks how ORQUser sends user properties to the server and reads them back. A map or preset
 * array is filtered, turned into one JSON body and posted; without a login or a network it is held
 * by a pending sender until both are there. The tests switch login and reachability on and off
 * around the calls and then compare the bodies found in the server's request log. ORQUser's static
 * state is reset around each test, so nothing queued in one test is sent in the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/net/Network.h"
#include "sdk/analytics/ORQUser.h"

namespace orq::test {

namespace {

// Bodies of the set-properties requests that reached the server, in order.
std::vector<nlohmann::json> SetBodies(orq_server::OrqServer& server) {
  std::vector<nlohmann::json> out;
  for (const auto& line : server.RequestLogLines()) {
    auto j = nlohmann::json::parse(line);
    // The log keeps the request body as a string inside the JSON line, so it takes a second parse
    // to get the properties.
    if (j["path"] == "/api/user/set") out.push_back(nlohmann::json::parse(j["body"].get<std::string>()));
  }
  return out;
}

}  // namespace

class UserPropertiesTest : public SdkTestEnvironment {
 protected:
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    ORQUser::ResetState();
    StartServer();
    core = CreateCore();
    // One frame runs but nobody logs in, because some tests need to set properties before the
    // login.
    runner.RunFrames(1);
  }
  void TearDown() override {
    ORQUser::ResetState();
    SdkTestEnvironment::TearDown();
  }
  ORQCore* core = nullptr;
};

TEST_F(UserPropertiesTest, ValuesKeepTheirJsonFormAndBadNamesAreSkipped) {
  ASSERT_TRUE(LoginAndWait(core));
  // Nine entries go in and seven come out: "A|B" is dropped for its character and the entry with
  // the empty name is dropped too, each with a log message. The rest are still sent. The date is
  // the Unix epoch plus 86400 seconds, hence 1970-01-02T00:00:00Z in the body.
  ORQUser::SetUserProperties(ORQUser::PropertyMap{
      {"name", "A|B"},
      {"lang", "vi"},
      {"", 1},
      {"level", 12},
      {"ratio", 0.5},
      {"vip", true},
      {"tags", std::vector<PropertyValue>{"a", 2}},
      {"meta", std::map<std::string, PropertyValue>{{"k", nullptr}}},
      {"since", TicksToDateTime(kUnixEpochTicks + 86400 * kTicksPerSecond)}});
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 1; }));
  EXPECT_EQ(SetBodies(*server)[0], nlohmann::json::parse(R"({"lang":"vi","level":12,"ratio":0.5,"vip":true,
      "tags":["a",2],"meta":{"k":null},"since":"1970-01-02T00:00:00Z"})"));
  EXPECT_TRUE(LogContains("Invalid character in A|B"));
  EXPECT_TRUE(LogContains("Property name is null or empty!!"));
}

TEST_F(UserPropertiesTest, PresetArrayLaterEntryWinsAndAvatarIsFilteredToo) {
  ASSERT_TRUE(LoginAndWait(core));
  // The array may name a preset twice. The body is an object with one value per name, so "vi"
  // replaces "en", and dropping the avatar leaves lang alone.
  ORQUser::SetUserProperties(std::vector<Property>{{PropertyPreset::lang, "en"},
                                                   {PropertyPreset::avatar, "x|y"},
                                                   {PropertyPreset::lang, "vi"}});
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 1; }));
  EXPECT_EQ(SetBodies(*server)[0], nlohmann::json::parse(R"({"lang":"vi"})"));
}

TEST_F(UserPropertiesTest, OnlyTheLastMapSetBeforeLoginIsSentOnceAfterIt) {
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"lang", "en"}});
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"lang", "vi"}, {"level", 3}});
  // Gives a request sent too early the time to reach the server, so the empty log below means
  // something.
  PumpFor(0.2);
  EXPECT_TRUE(SetBodies(*server).empty());
  ASSERT_TRUE(LoginAndWait(core));
  ASSERT_TRUE(PumpUntil([&] { return !SetBodies(*server).empty(); }));
  // The first body has arrived; more pumping would bring out a second request if both maps were
  // sent separately.
  PumpFor(0.3);
  ASSERT_EQ(SetBodies(*server).size(), 1u);
  EXPECT_EQ(SetBodies(*server)[0], nlohmann::json::parse(R"({"lang":"vi","level":3})"));
}

TEST_F(UserPropertiesTest, LoggedInButOfflineWaitsForTheNetwork) {
  ASSERT_TRUE(LoginAndWait(core));
  // Being logged in is not enough to send: the map has to stay queued until reachability returns,
  // with no further SetUserProperties call.
  plat::Network::ForceReachable(false);
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"scene", "menu"}});
  PumpFor(0.3);
  EXPECT_TRUE(SetBodies(*server).empty());
  plat::Network::ForceReachable(true);
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 1; }));
}

// A finished delayed sender lets the next logged-out map start a new one
// instead of leaving it unsent.
TEST_F(UserPropertiesTest, MapsQueuedAfterAFinishedSenderAreStillSent) {
  ASSERT_TRUE(LoginAndWait(core));
  plat::Network::ForceReachable(false);
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"scene", "one"}});
  plat::Network::ForceReachable(true);
  // Both conditions are needed. The body can reach the server while the sender is still running,
  // and the second map would then not test the start of a new sender.
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 1 && !ORQUser::HasPendingSender(); }));
  plat::Network::ForceReachable(false);
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"scene", "two"}});
  EXPECT_TRUE(ORQUser::HasPendingSender());
  plat::Network::ForceReachable(true);
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 2; }));
  EXPECT_EQ(SetBodies(*server)[1]["scene"], "two");
}

TEST_F(UserPropertiesTest, PropertiesAreReadBackRawByPresetNames) {
  ASSERT_TRUE(LoginAndWait(core));
  ORQUser::SetUserProperties(ORQUser::PropertyMap{{"lang", "vi"}, {"userType", 2}});
  ASSERT_TRUE(PumpUntil([&] { return SetBodies(*server).size() == 1; }));
  PumpFor(0.1);
  std::string got, failed;
  // The preset names are joined with commas in the order of the list, which gives
  // fields=lang,userType in the query.
  ORQUser::GetProperties(std::vector<PropertyPreset>{PropertyPreset::lang, PropertyPreset::userType},
                         [&](const std::string& text) { got = text; }, [&](const std::string& m) { failed = m; });
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(nlohmann::json::parse(got), nlohmann::json::parse(R"({"lang":"vi","userType":2})"));
  // The read is the latest request made, so its line is the last one in the log.
  auto line = nlohmann::json::parse(server->RequestLogLines().back());
  EXPECT_EQ(line["query"], "fields=lang,userType");
  // The rule's message reaches the failure callback as plain text, without the status or the error
  // object around it.
  server->SetFaults(R"([{"path":"/api/user/properties","status":503,"message":"later"}])");
  ORQUser::GetProperties(std::nullopt, [&](const std::string& text) { got = "again " + text; },
                         [&](const std::string& m) { failed = m; });
  ASSERT_TRUE(PumpUntil([&] { return !failed.empty(); }));
  EXPECT_EQ(failed, "later");
}

}  // namespace orq::test
