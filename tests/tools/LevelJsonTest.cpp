/*
 * Checks the JSON form of the level tables: what is written must read back equal, gaps must fall
 * back to defaults, and text of the wrong shape must throw.
 */
#include "tools/levels/LevelJson.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/LevelFixture.h"

namespace spire::levels {
namespace {

TEST(LevelJson, WrittenConfigReadsBackTheSame) {
  LevelConfig config;
  // Packs the odd cases together: a locked floor, negative and fractional points, objects without
  // a point, and a second tower whose first floor is empty.
  config.listLevelData.push_back(test::MakeLevel(4, 12, "e_0:5 m_0:1.5 | #ob_3:-7 tg_3 ; | ob_4 ob_6:0.1"));
  config.listLevelData.push_back(test::MakeLevel(0, 3, "e_7:-2.25"));
  // MakeLevel numbers its levels 1, so the second needs its own number.
  config.listLevelData[1].level = 2;
  EXPECT_EQ(LevelJson::ParseConfig(LevelJson::WriteConfig(config)), config);
}

TEST(LevelJson, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  const auto config = LevelJson::ParseConfig(
      R"({"listLevelData":[{"level":7,"extra":1,"listTower":[{"listBlock":[{"data":[{"typeObject":"e_1"}]}]}]}]})");
  ASSERT_EQ(config.listLevelData.size(), 1U);
  const auto& l = config.listLevelData[0];
  EXPECT_EQ(l.level, 7);
  EXPECT_EQ(l.typeLevel, 0);
  EXPECT_EQ(l.pointStart, 0);
  const auto& block = l.listTower.at(0).listBlock.at(0);
  EXPECT_EQ(block.typeBlock, 0);
  EXPECT_EQ(block.data.at(0).typeObject, "e_1");
  EXPECT_EQ(block.data.at(0).point, 0.0f);
}

TEST(LevelJson, MalformedTextThrows) {
  // In turn: text cut short, valid JSON with an array at the root, a level number given as text,
  // and a cycle list given as text.
  EXPECT_THROW(LevelJson::ParseConfig("{\"listLevelData\": ["), std::runtime_error);
  EXPECT_THROW(LevelJson::ParseConfig("[1, 2]"), std::runtime_error);
  EXPECT_THROW(LevelJson::ParseConfig(R"({"listLevelData":[{"level":"one"}]})"), std::runtime_error);
  EXPECT_THROW(LevelJson::ParseRandom(R"({"config":"x"})"), std::runtime_error);
}

TEST(LevelJson, RandomConfigRoundTrip) {
  LevelRandom random{{5, 9, 12}};
  EXPECT_EQ(LevelJson::ParseRandom(LevelJson::WriteRandom(random)), random);
}

TEST(LevelJson, PointsUseShortestFloatText) {
  EXPECT_EQ(LevelJson::FormatPoint(5.0f), "5");
  EXPECT_EQ(LevelJson::FormatPoint(-7.0f), "-7");
  EXPECT_EQ(LevelJson::FormatPoint(1.5f), "1.5");
  // 0.1f is not exactly 0.1; widened to double it would print as 0.10000000149. The text needs
  // just enough digits to read back as the same float.
  EXPECT_EQ(LevelJson::FormatPoint(0.1f), "0.1");
  EXPECT_EQ(LevelJson::FormatPoint(990000.0f), "990000");
}

}  // namespace
}  // namespace spire::levels
