// The engine-free pieces of play: label texts, floor layout, framing.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/play/LevelLayout.h"
#include "game/play/PointFormat.h"

namespace game {
namespace {

TEST(PointFormatTest, Labels) {
  // The multiplier text keeps its fraction, so 1.5 stays "x1.5", while a whole factor shows no
  // decimals.
  EXPECT_EQ(PointFormat::ObjectLabel(2, "m_0", true), "x2");
  EXPECT_EQ(PointFormat::ObjectLabel(1.5f, "m_0", true), "x1.5");
  EXPECT_EQ(PointFormat::ObjectLabel(15, "ob_0", false), "+15");
  EXPECT_EQ(PointFormat::ObjectLabel(-7, "ob_0", false), "-7");
  EXPECT_EQ(PointFormat::ObjectLabel(1234, "e_0", false), "1.234");
  // The label shows a whole number, and 9.5 gives 10, so the fraction is not simply cut off.
  EXPECT_EQ(PointFormat::ObjectLabel(9.5f, "e_0", false), "10");
  EXPECT_EQ(PointFormat::Grouped(12345), "12.345");
  // The sign takes no part in the grouping: the digits are split in threes from the right and the
  // minus goes in front.
  EXPECT_EQ(PointFormat::Grouped(-1234567), "-1.234.567");
  EXPECT_EQ(PointFormat::Grouped(999), "999");
  EXPECT_EQ(PointFormat::Grouped(0), "0");
  // The dot is a thousands separator here, not a decimal point, so Parse undoes Grouped.
  EXPECT_EQ(PointFormat::Parse("12.345"), 12345);
  EXPECT_EQ(PointFormat::Parse("-1.000"), -1000);
  // Text that is no number gives nullopt, which keeps it distinct from a parsed 0.
  EXPECT_EQ(PointFormat::Parse("x2"), std::nullopt);
  EXPECT_EQ(PointFormat::Parse(""), std::nullopt);
}

TEST(PointFormatTest, DigitCountByMagnitude) {
  // The sign is ignored and zero counts as one digit. The smallest int has ten digits but expects
  // 6, the same as 100000, and its magnitude does not fit in an int.
  const std::pair<int, int> cases[] = {{0, 1},    {-9, 1},    {9, 1},      {10, 2},     {-99, 2},
                                       {123, 3},  {9999, 4},  {10000, 5},  {99999, 5},  {100000, 6},
                                       {std::numeric_limits<int>::min(), 6}};
  for (auto [power, digits] : cases) EXPECT_EQ(PointFormat::DigitCount(power), digits) << power;
}

TEST(LevelLayoutTest, SlotsParentsAndLabelSizes) {
  EXPECT_FALSE(LevelLayout::IndexInit(0));
  EXPECT_FALSE(LevelLayout::IndexInit(5));
  EXPECT_EQ((*LevelLayout::IndexInit(1))[0], 3);
  auto three = *LevelLayout::IndexInit(3);
  EXPECT_EQ(three[0], 0);
  EXPECT_EQ(three[1], 4);
  EXPECT_EQ(three[2], 3);
  // The first of three objects has parent slot 1 although its own initial slot is 0, so the two
  // lookups are not interchangeable.
  EXPECT_EQ(LevelLayout::ParentSlot(3, 0), 1);
  EXPECT_EQ(LevelLayout::ParentSlot(3, 2), 3);
  EXPECT_EQ(LevelLayout::ParentSlot(1, 0), 3);
  EXPECT_FLOAT_EQ(LevelLayout::SizeTextInit(3), 1.06f);
  EXPECT_FLOAT_EQ(LevelLayout::SizeTextInit(0), 1.0f);
  // Two rows a glyph height apart, even objects above.
  EXPECT_FLOAT_EQ(LevelLayout::LabelShiftY(0, 50) - LevelLayout::LabelShiftY(1, 50), 2 * LevelLayout::kInkHalfHeight * 50);
  EXPECT_GT(LevelLayout::LabelShiftY(2, 50), 0);
  EXPECT_LT(LevelLayout::LabelShiftY(3, 50), 0);
}

TEST(LevelLayoutTest, LabelWidthLeavesRoomOnlyForItsOwnRow) {
  using L = LevelLayout;
  // Even and odd indices sit in separate rows, so the nearest rival is two places away: in four,
  // -150 and 50 leave 200 minus the gap. In three, the outer labels are 300 apart and the middle
  // one is alone, so the maximum width applies.
  const std::vector<float> four = {-150, -50, 50, 150}, three = {-150, 0, 150};
  const struct { const std::vector<float>* xs; int index; float width; } cases[] = {
      {&four, 0, 200 - L::kLabelGap}, {&four, 1, 200 - L::kLabelGap}, {&four, 3, 200 - L::kLabelGap},
      {&three, 0, L::kMaxLabelWidth}, {&three, 1, L::kMaxLabelWidth}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(L::LabelWidth(*c.xs, c.index), c.width) << c.index;
  EXPECT_FLOAT_EQ(L::LabelWidth({0}, 0), L::kMaxLabelWidth);
  EXPECT_FLOAT_EQ(L::LabelWidth({0, 5, 10}, 0), 0);  // squeezed: never negative
}

TEST(LevelLayoutTest, FramingPoints) {
  struct Case { int tower, floor; float x, y; bool move; };
  // Only the first case needs no opening move. A further tower shifts x by -450, and going from
  // five floors to six lowers y by 294.
  const Case cases[] = {
      {0, 3, -150, -200, false}, {1, 3, -600, -200, true}, {0, 6, -150, -1080, true}, {0, 5, -150, -786, true}};
  for (const auto& c : cases) {
    auto p = LevelLayout::StartFramingPoint(c.tower, c.floor);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_EQ(LevelLayout::HasOpeningMove(p), c.move);
  }
  EXPECT_EQ(LevelLayout::ZoomGoal(2), plat::Vector2(-343, -330));
  EXPECT_EQ(LevelLayout::ZoomFinal(2), plat::Vector2(-343, -90));
}

}  // namespace
}  // namespace game
