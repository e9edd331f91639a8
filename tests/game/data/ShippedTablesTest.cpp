/*
 * Loads the game's data tables through the resource loader and the general JSON reader, and checks
 * rules that parsing alone doesn't enforce. Load turns a resource name into a typed table. The
 * tests then look at ids, ranges, day order and the references from one table to another.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/data/LevelRecordsJson.h"
#include "game/data/Reward.h"
#include "game/data/SkinConfig.h"
#include "game/rules/ObjectKind.h"
#include "platform/system/Json.h"
#include "platform/system/Resources.h"

namespace {

template <class T>
T Load(const std::string& name) {
  plat::Resources::SetRoot({});
  auto text = plat::Resources::LoadText(name);
  // A missing table throws, which the test framework reports as a failure of the calling test.
  if (!text) throw std::runtime_error("missing resource " + name);
  return plat::json::FromJson<T>(*text);
}

TEST(ShippedTables, SkinTable) {
  const auto table = Load<game::SkinConfig>("SkinConfig");
  ASSERT_GE(table.listSkinConfig.size(), 12u);
  std::set<int> ids;
  std::set<game::SKIN_TYPE> types;
  for (const auto& s : table.listSkinConfig) {
    // insert gives false in second when the id is already in the set, so the second skin with the
    // same id is the one reported.
    EXPECT_TRUE(ids.insert(s->id).second) << "duplicate id " << s->id;
    types.insert(s->type);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(s->nameSkin.rfind("skin_", 0), 0u) << s->nameSkin;
    EXPECT_GE(s->price, 0);
    EXPECT_LE(s->price, 9999);
    if (s->type == game::SKIN_TYPE::WATCH_ADS) {
      EXPECT_GE(s->numberAds, 1);
      EXPECT_LE(s->numberAds, 5);
    }
  }
  EXPECT_EQ(types.size(), 3u) << "free, ad and coin skins";
  ASSERT_TRUE(ids.count(0)) << "skin 0 is every player's first skin";
}

TEST(ShippedTables, LoginDailyTable) {
  const auto table = Load<game::LoginDailyConfig>("LoginDailyConfig");
  ASSERT_EQ(table.listConfig.size(), 7u);
  for (size_t i = 0; i < table.listConfig.size(); ++i) {
    // Rows must stand in day order without gaps: index 0 holds day 1 and index 6 holds day 7.
    EXPECT_EQ(table.listConfig[i].day, static_cast<int>(i) + 1);
    EXPECT_FALSE(table.listConfig[i].rewards.empty());
  }
}

TEST(ShippedTables, LevelTablesAreConsistent) {
  const auto levels = Load<game::LevelConfig>("Level_Config");
  const auto cycle = Load<game::LevelRandom>("LevelRandomConfig");
  ASSERT_FALSE(levels.listLevelData.empty());
  std::set<int> numbers;
  for (const auto& level : levels.listLevelData) {
    numbers.insert(level.level);
    EXPECT_FALSE(level.listTower.empty()) << level.level;
    // Counted over all towers of the level, so two towers with one "tg_" object each give 2 and
    // fail for every mission kind.
    int targets = 0;
    for (const auto& tower : level.listTower) {
      for (const auto& block : tower.listBlock) {
        EXPECT_LE(block.data.size(), 4u);
        for (const auto& object : block.data) {
          EXPECT_TRUE(game::ObjectKind::FromKey(object.typeObject)) << object.typeObject << " in level " << level.level;
          if (object.typeObject.rfind("tg_", 0) == 0) ++targets;
        }
      }
    }
    // Mission kind 0 is won by the last enemy's death and may have no target.
    if (level.typeLevel == 0) {
      EXPECT_LE(targets, 1) << "level " << level.level;
    } else {
      EXPECT_EQ(targets, 1) << "level " << level.level;
    }
  }
  EXPECT_TRUE(numbers.count(1));
  ASSERT_FALSE(cycle.config.empty());
  // The cycle refers to levels by their level number, not by their position in the list, so
  // removing or renumbering a level can break it.
  for (int n : cycle.config) EXPECT_TRUE(numbers.count(n)) << "cycle names missing level " << n;
}

}  // namespace
