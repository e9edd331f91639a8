// The classification record: read one second after start, condition lookup, unreadable texts.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/data/PlayerClassifyController.h"
#include "game/services/CloudServiceController.h"
#include "platform/engine/GameObject.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/system/Json.h"

namespace servicestest {
namespace {

class PlayerClassifyControllerTest : public ServicesFixture {
 protected:
  // The server value is set before either component exists, so it is already in place when the
  // controller reads it a second later. The controller comes back with playerClassifyData still
  // null.
  game::PlayerClassifyController* CreateWithRemote(const std::string& record) {
    plat::RemoteConfig::Get().SetServerValues({{"Player_Classify_Data", record}});
    auto* root = plat::GameObject::Create("Services");
    root->AddComponent<game::CloudServiceController>()->setUserProperty = [](int, const std::string&) {};
    return root->AddComponent<game::PlayerClassifyController>();
  }
};

TEST_F(PlayerClassifyControllerTest, ReadsTheRemoteRecordOneSecondAfterStart) {
  // The record repeats win_to_next with quotas 4 and 9, gives no cooldown and leaves out
  // LevelInterAds, so one text covers duplicates and defaults.
  auto* c = CreateWithRemote(R"({"LevelBannerAds":2,"adsFullConditions":[{"adsName":"win_to_next","adsQuota":4},
                                {"adsName":"win_to_next","adsQuota":9}],"adsRewardConditions":[{"adsName":"coin_free","adsQuota":2}]})");
  // 0.9 s is just short of the read and 1.1 s just past it.
  runner.RunSeconds(0.9);
  EXPECT_EQ(c->playerClassifyData, nullptr);
  runner.RunSeconds(0.2);
  ASSERT_NE(c->playerClassifyData, nullptr);
  EXPECT_EQ(c->playerClassifyData->LevelBannerAds, 2);
  EXPECT_EQ(c->playerClassifyData->LevelInterAds, 0);  // missing key: interstitials on every level
  ASSERT_NE(c->GetAdsFullConditionByAdsName("win_to_next"), nullptr);
  EXPECT_EQ(c->GetAdsFullConditionByAdsName("win_to_next")->adsQuota, 4);  // the first entry decides
  // The record names no cooldown for this placement, so 1800 is the default of the field.
  EXPECT_EQ(c->GetAdsFullConditionByAdsName("win_to_next")->adsCooldown, 1800);
  EXPECT_EQ(c->GetAdsFullConditionByAdsName("lose_to_replay"), nullptr);
  EXPECT_EQ(c->GetAdsRewardConditionByAdsName("coin_free")->adsQuota, 2);
  EXPECT_EQ(c->GetAdsRewardConditionByAdsName("skip_lv"), nullptr);
  // The record has no key for a level or a type; 0 and 1 are the answers without them.
  EXPECT_EQ(c->GetPlayerClassifyLevel(), 0);
  EXPECT_EQ(c->GetPlayerType(), 1);

  // Fixed for the run: a later fetch changes nothing.
  plat::RemoteConfig::Get().SetServerValues({{"Player_Classify_Data", R"({"LevelBannerAds":8})"}});
  runner.RunSeconds(2);
  EXPECT_EQ(c->playerClassifyData->LevelBannerAds, 2);
}

TEST_F(PlayerClassifyControllerTest, UnreadableRemoteTextFallsBackToTheShippedRecord) {
  // Three ways to fail: broken syntax, an object whose number field holds a word, and valid JSON
  // with an array where an object is expected.
  for (const char* bad : {"{not json", R"({"LevelInterAds":"three"})", "[1,2]"}) {
    SCOPED_TRACE(bad);
    // Restarting on every pass also empties the captured log, so the complaint about one text
    // cannot satisfy the check for the next.
    Restart();
    auto* c = CreateWithRemote(bad);
    runner.RunSeconds(1.1);
    ASSERT_NE(c->playerClassifyData, nullptr);
    // A missing key would give 0, as in the test above, so a 3 shows that the whole shipped record
    // was taken and not a half-read remote one.
    EXPECT_EQ(c->playerClassifyData->LevelInterAds, 3);  // the shipped pacing
    EXPECT_NE(c->GetAdsFullConditionByAdsName("win_to_next"), nullptr);
    EXPECT_TRUE(LogContains("Player_Classify_Data is not a valid record"));
  }
}

TEST_F(PlayerClassifyControllerTest, ShippedRecordPacesAdsSensibly) {
  auto* c = CreateWithRemote("");  // empty remote value: the shipped text
  runner.RunSeconds(1.1);
  // The pointer is null until the read at one second; it may be dereferenced here because the run
  // has passed it.
  const auto& d = *c->playerClassifyData;
  EXPECT_EQ(d.LevelInterAds, 3);
  EXPECT_GT(d.CooldownAdsFullAffterAdsReward, 0);
  // Every full-screen placement must be present, since the lookup returns null for an unknown
  // name, and must have a cooldown and a quota above zero.
  for (const char* p : {"win_to_next", "lose_to_replay", "gameplay_to_replay", "gameplay_to_home"}) {
    const auto* full = c->GetAdsFullConditionByAdsName(p);
    ASSERT_NE(full, nullptr) << p;
    EXPECT_GT(full->adsCooldown, 0) << p;
    EXPECT_GT(full->adsQuota, 0) << p;
  }
  for (const char* p : {"skip_lv", "x5_reward_win", "skin_gift", "skin_ads", "coin_free"}) {
    EXPECT_NE(c->GetAdsRewardConditionByAdsName(p), nullptr) << p;
  }
}

TEST_F(PlayerClassifyControllerTest, SecondControllerDestroysItsObject) {
  auto* first = CreateWithRemote("");
  auto* other = plat::GameObject::Create("Other");
  // The check happens within AddComponent, as no frame runs before the expectations. The whole
  // object is marked for destruction, not just the component, so the second controller gets an
  // object of its own here; on a shared one, its neighbours would go with it.
  other->AddComponent<game::PlayerClassifyController>();
  EXPECT_EQ(game::PlayerClassifyController::Instance, first);
  EXPECT_TRUE(other->isDestroying());
}

}  // namespace
}  // namespace servicestest
