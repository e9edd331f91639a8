/*
 * Feeds small JSON texts to ReadLevelTable and holds its answers against the general JSON reader.
 * Each Case carries a text and whether the fast reader should answer it. The parameterised test
 * checks that choice first, then prints an accepted table back to JSON and compares it with what
 * General makes of the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/LevelTableReader.h"
#include "platform/system/Json.h"

namespace game {
namespace {

// The general reader's answer: the table's text, or "error".
std::string General(const std::string& text) {
  // Any standard exception, from parsing or printing, becomes the word "error". A text that the
  // fast reader accepts but the general one rejects therefore fails the comparison.
  try {
    return plat::json::ToJson(plat::json::FromJson<LevelConfig>(text));
  } catch (const std::exception&) {
    return "error";
  }
}

struct Case {
  const char* name;
  std::string text;
  bool fast;  // the fast reader decides this one itself
};

class LevelTableReaderTest : public ::testing::TestWithParam<Case> {};

// Whatever the fast reader answers is what the general reader gives; what it
// declines goes to the general reader (and its error log) unchanged.
TEST_P(LevelTableReaderTest, AgreesWithTheGeneralReader) {
  const Case& c = GetParam();
  const auto fast = ReadLevelTable(c.text);
  // Checked in both directions: a reader that declined everything would otherwise pass, because
  // the comparison below runs only for an answer.
  ASSERT_EQ(fast.has_value(), c.fast);
  if (fast) {
    EXPECT_EQ(plat::json::ToJson(*fast), General(c.text));
  }
}

const std::string kLevel =
    R"({"level":3,"typeLevel":1,"pointStart":9,"listTower":[{"listBlock":[{"typeBlock":2,"data":[{"typeObject":"e_0","point":1.5},{"typeObject":"tg_0","point":7}]}]}]})";

// The limits sit right at the edge: 2147483648 is one more than a 32-bit int holds, and 1e39 is
// above the largest float, about 3.4e38. A number written as a float still counts as an integer
// when it is whole, so 3.0 is taken and 3.5 declined. Case names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTableReaderTest,
    ::testing::Values(
        Case{"Full", R"({"listLevelData":[)" + kLevel + "," + kLevel + "]}", true},
        Case{"MissingAndNullKeepDefaults", R"({"listLevelData":[{"level":null,"listTower":[{}]},{}],"x":[1]})", true},
        Case{"UnknownKeysIgnored", R"({"listLevelData":[{"level":4,"extra":{"a":[1,2]}}],"version":"2"})", true},
        Case{"IntegralFloatIsAnInteger", R"({"listLevelData":[{"level":3.0,"pointStart":-2e1}]})", true},
        Case{"EmptyObject", "{}", true},
        Case{"BadText", R"({"listLevelData":[)", false},
        Case{"TrailingText", R"({"listLevelData":[]} x)", false},
        Case{"NotAnObject", "[]", false},
        Case{"WrongType", R"({"listLevelData":[{"level":"3"}]})", false},
        Case{"FractionalInteger", R"({"listLevelData":[{"level":3.5}]})", false},
        Case{"IntegerOutOfRange", R"({"listLevelData":[{"level":2147483648}]})", false},
        Case{"HugeUnsigned", R"({"listLevelData":[{"level":18446744073709551615}]})", false},
        Case{"FloatOutOfRange", R"({"listLevelData":[{"listTower":[{"listBlock":[{"data":[{"point":1e39}]}]}]}]})", false},
        Case{"NegativeZeroPoint", R"({"listLevelData":[{"listTower":[{"listBlock":[{"data":[{"point":-0.0}]}]}]}]})", false},
        Case{"DuplicateKey", R"({"listLevelData":[{"level":1,"level":2}]})", false},
        Case{"UnicodeEscape", R"({"listLevelData":[{"listTower":[{"listBlock":[{"data":[{"typeObject":"\u0065_0"}]}]}]}]})", false},
        Case{"NullItem", R"({"listLevelData":[null]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
