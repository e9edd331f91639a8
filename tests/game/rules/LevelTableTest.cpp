// Which record plays a level number, with the cycle of the level-random list above 200.
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/LevelTable.h"

namespace game {
namespace {

LevelConfig TableOf(std::vector<std::pair<int, int>> levelAndPoint) {
  LevelConfig table;
  for (auto [level, point] : levelAndPoint) {
    LevelData d;
    d.level = level;
    d.pointStart = point;
    table.listLevelData.push_back(d);
  }
  return table;
}

TEST(LevelTableTest, LookupAndCycleBeyond200) {
  const LevelConfig config = TableOf({{5, 50}, {9, 90}, {12, 120}, {200, 2000}, {201, 2010}, {5, 51}});
  const struct {
    std::vector<int> cycle;
    int level;
    int pointStart;  // 0: nothing
  } cases[] = {
      {{5, 9, 12}, 5, 50},  // the first of two records for level 5
      {{5, 9, 12}, 9, 90},
      {{5, 9, 12}, 200, 2000},  // 200 is looked up directly
      {{5, 9, 12}, 201, 120},   // (201 - 40) mod 3 = 2 -> level 12, never the record of level 201
      {{5, 9, 12}, 202, 50},
      {{5, 9, 12}, 203, 90},
      {{5, 9, 12}, 204, 120},
      {{5, 9, 12}, 205, 50},
      {{5, 9, 12}, 7, 0},  // not in the table
      {{5, 9, 12}, 0, 0},
      {{5, 9, 12}, -3, 0},
      {{99, 9, 12}, 202, 0},  // index 0 names level 99, which the table lacks
      {{99, 9, 12}, 203, 90},
      {{}, 201, 0},  // nothing to replay
      {{}, 12, 120},
      {{5, 9, 12}, 2147483647, 50},  // (2^31 - 1 - 40) mod 3 = 0
  };
  for (const auto& c : cases) {
    const LevelData* data = LevelTable::Find(config, LevelRandom{c.cycle}, c.level);
    if (c.pointStart == 0) {
      EXPECT_EQ(data, nullptr) << c.level;
    } else {
      ASSERT_NE(data, nullptr) << c.level;
      EXPECT_EQ(data->pointStart, c.pointStart) << c.level;
    }
  }
}

}  // namespace
}  // namespace game
