/*
 * Checks conversion between C++ records and JSON text. The macros register the fields of two
 * sample records, ToJson writes them, FromJson builds a new record from its defaults, and
 * FromJsonOverwrite changes an existing one. Reading is lenient about absent, null and unknown
 * keys but strict about types and ranges, where it throws JsonError.
 */
#include "platform/system/Json.h"

#include <gtest/gtest.h>

namespace jt {

// Values are stored as numbers, so Coin appears as 2 in the text and renumbering would change the
// meaning of saved data.
enum class Kind { Free = 0, WatchAds = 1, Coin = 2 };

// The non-zero default of power lets a test tell "default kept" from "zeroed".
struct Item {
  int id = 0;
  float power = 1.5f;
  Kind kind = Kind::Free;
};

// Several defaults are deliberately not neutral. skinList starts with one 0, which tells a kept
// default from an empty list, and a replaced list from one that was appended to.
struct Record {
  double SaveTime = 0;
  int maxLevelUnlock = 1;
  std::string currentLanguage;
  bool isSound = true;
  long long big = 0;
  std::vector<int> skinList{0};
  std::vector<Item> items;
  std::vector<std::vector<Item>> grid;
};

PLAT_JSON_DECLARE(Item)
PLAT_JSON_DECLARE(Record)
PLAT_JSON_RECORD(Item, id, power, kind)
PLAT_JSON_RECORD(Record, SaveTime, maxLevelUnlock, currentLanguage, isSound, big, skinList, items, grid)

}  // namespace jt

namespace plat {
namespace {

using jt::Item;
using jt::Record;

TEST(Json, WritesFieldsInDeclarationOrderCompact) {
  Record r;
  r.currentLanguage = "Vietnamese";
  r.skinList = {0, 0, 3};
  r.items = {{7, 2.25f, jt::Kind::Coin}};
  // A whole double keeps its ".0", the enum is a number and an empty list is written as [].
  EXPECT_EQ(json::ToJson(r),
            R"({"SaveTime":0.0,"maxLevelUnlock":1,"currentLanguage":"Vietnamese","isSound":true,"big":0,)"
            R"("skinList":[0,0,3],"items":[{"id":7,"power":2.25,"kind":2}],"grid":[]})");
}

TEST(Json, FloatsUseTheirShortestForm) {
  struct Case { float f; const char* text; };
  // Widened to double, 1.1f would print as about 1.10000002. The shortest text that reads back as
  // the same float is expected instead.
  for (Case c : {Case{1.5f, "1.5"}, Case{1.1f, "1.1"}, Case{0.3f, "0.3"}, Case{100.0f, "100.0"},
                 Case{-2.7f, "-2.7"}, Case{1e-7f, "1e-07"}}) {
    EXPECT_EQ(json::ToJson(c.f), c.text) << c.f;
    EXPECT_EQ(json::FromJson<float>(c.text), c.f) << c.text;
  }
}

TEST(Json, MissingKeysKeepDefaultsUnknownKeysIgnored) {
  auto r = json::FromJson<Record>(R"({"coin":5,"maxLevelUnlock":9,"nested":{"x":[1,2]},"items":[{"id":3}]})");
  EXPECT_EQ(r.maxLevelUnlock, 9);
  EXPECT_TRUE(r.isSound);
  EXPECT_EQ(r.skinList, std::vector<int>{0});
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].id, 3);
  EXPECT_FLOAT_EQ(r.items[0].power, 1.5f);  // default inside a list element
}

TEST(Json, NullKeepsDefault) {
  // Null acts like a missing key, even for a number, and is not a type error.
  auto r = json::FromJson<Record>(R"({"currentLanguage":null,"maxLevelUnlock":null})");
  EXPECT_EQ(r.currentLanguage, "");
  EXPECT_EQ(r.maxLevelUnlock, 1);
}

TEST(Json, RoundTripsNestedListsAndUtf8) {
  Record r;
  r.SaveTime = 12.5;
  r.currentLanguage = "Tiếng Việt";
  // Too large for 32 bits, so a narrowing step on the way would show.
  r.big = 1234567890123LL;
  r.items = {{1, 0.1f, jt::Kind::WatchAds}, {2, -3.75f, jt::Kind::Coin}};
  // One row with an item and one empty row; the empty row must survive, which the size of 2 checks
  // below.
  r.grid = {{{5, 1.0f, jt::Kind::Free}}, {}};
  std::string text = json::ToJson(r);
  EXPECT_NE(text.find("Tiếng Việt"), std::string::npos);  // UTF-8 kept, not \u-escaped
  Record back = json::FromJson<Record>(text);
  // The records have no equality operator, so the two texts are compared instead.
  EXPECT_EQ(json::ToJson(back), text);
  EXPECT_EQ(back.items[1].kind, jt::Kind::Coin);
  ASSERT_EQ(back.grid.size(), 2u);
  EXPECT_EQ(back.grid[0][0].id, 5);
}

TEST(Json, BadTextOrWrongTypesThrowJsonError) {
  // Each text must be refused as a whole. 3000000000 exceeds the int maximum of 2147483647, and
  // 1e300 fits a double but not a float, whose maximum is about 3.4e38.
  const char* cases[] = {
      "",                                   // empty
      "{\"maxLevelUnlock\":",               // truncated
      "[1,2]",                              // not an object
      R"({"maxLevelUnlock":"5"})",          // string for int
      R"({"maxLevelUnlock":2.5})",          // fraction for int
      R"({"maxLevelUnlock":1e20})",         // out of int range
      R"({"maxLevelUnlock":3000000000})",   // out of int range
      R"({"isSound":1})",                   // number for bool
      R"({"currentLanguage":5})",           // number for string
      R"({"skinList":{"a":1}})",            // object for list
      R"({"items":[{"id":true}]})",         // inside a nested record
      R"({"items":[5]})",                   // not a record
      R"({"items":[{"power":1e300}]})",     // out of float range
  };
  for (const char* text : cases) EXPECT_THROW(json::FromJson<Record>(text), JsonError) << text;
}

TEST(Json, ErrorNamesTheField) {
  try {
    json::FromJson<Record>(R"({"items":[{"id":"x"}]})");
    // Reached only if nothing was thrown. It records a failure and returns, so the catch block
    // below is not involved.
    FAIL();
  } catch (const JsonError& e) {
    // The message must name both the outer list and the inner field, so the bad value can be found
    // in nested data.
    EXPECT_NE(std::string(e.what()).find("'items'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'id'"), std::string::npos) << e.what();
  }
}

TEST(Json, IntegralFloatIsAcceptedForInt) {
  // 7.0 has no fraction and converts without loss, unlike the 2.5 refused above.
  EXPECT_EQ(json::FromJson<Record>(R"({"maxLevelUnlock":7.0})").maxLevelUnlock, 7);
}

TEST(Json, OverwriteKeepsFieldsNotInText) {
  Record r;
  r.maxLevelUnlock = 4;
  r.currentLanguage = "English";
  // Starts from the record's current values, where FromJson would start from the defaults and lose
  // the 4.
  json::FromJsonOverwrite(R"({"currentLanguage":"German"})", r);
  EXPECT_EQ(r.maxLevelUnlock, 4);
  EXPECT_EQ(r.currentLanguage, "German");
}

TEST(Json, TopLevelListsAndPretty) {
  std::vector<Item> items{{1, 2.0f, jt::Kind::Free}};
  EXPECT_EQ(json::ToJson(items), R"([{"id":1,"power":2.0,"kind":0}])");
  EXPECT_EQ(json::FromJson<std::vector<Item>>(R"([{"id":4}])")[0].id, 4);
  EXPECT_NE(json::ToJson(items, true).find("\n  {"), std::string::npos);
}

TEST(Json, InvalidUtf8OnWriteIsJsonError) {
  Record r;
  // The bytes 0xff and 0xfe never occur in valid UTF-8.
  r.currentLanguage = "\xff\xfe";
  EXPECT_THROW(json::ToJson(r), JsonError);
}

}  // namespace
}  // namespace plat
