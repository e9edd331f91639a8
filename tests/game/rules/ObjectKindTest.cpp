// Every kind key: its value, its category and the rule the hero meets it by.
#include <gtest/gtest.h>

#include "game/rules/EncounterOutcome.h"
#include "game/rules/ObjectKind.h"

namespace game {
namespace {

using R = EncounterRule;

TEST(ObjectKindTest, EveryKeyHasItsValueCategoryAndRule) {
  // A row's position is the enum value expected for its key: e_0 is 0, m_0 is 8, ob_0 is 9 and
  // tg_3 is 19.
  const struct {
    const char* key;
    bool enemy, target;
    EncounterRule rule;
  } kinds[] = {
      {"e_0", true, false, R::Enemy},     {"e_1", true, false, R::Enemy},    {"e_2", true, false, R::Enemy},
      {"e_3", true, false, R::Enemy},     {"e_4", true, false, R::Enemy},    {"e_5", true, false, R::Enemy},
      {"e_6", true, false, R::Enemy},     {"e_7", true, false, R::Enemy},    {"m_0", false, false, R::Multiply},
      {"ob_0", false, false, R::Add},     {"ob_1", false, false, R::Add},    {"ob_2", false, false, R::Add},
      {"ob_3", false, false, R::Add},     {"ob_4", false, false, R::Teleport}, {"ob_5", false, false, R::CageKey},
      {"ob_6", false, false, R::FloorKey}, {"tg_0", false, true, R::Target}, {"tg_1", false, true, R::Target},
      {"tg_2", false, true, R::Target},   {"tg_3", false, true, R::CagedTarget},
  };
  // Ties the table's length to COUNT, so a new kind cannot go without a row.
  static_assert(std::size(kinds) == ObjectKind::COUNT);
  for (int i = 0; i < ObjectKind::COUNT; ++i) {
    const auto& k = kinds[i];
    const auto kind = ObjectKind::FromKey(k.key);
    ASSERT_TRUE(kind) << k.key;
    EXPECT_EQ(static_cast<int>(*kind), i) << k.key;
    // Key to kind and back to key must give the same text.
    EXPECT_EQ(ObjectKind::KeyOf(*kind), k.key);
    EXPECT_EQ(ObjectKind::IsEnemy(*kind), k.enemy) << k.key;
    // The m_ and ob_ kinds are neither enemy nor target, while tg_3 is a target although its rule
    // differs from that of the other targets.
    EXPECT_EQ(ObjectKind::IsTarget(*kind), k.target) << k.key;
    EXPECT_EQ(EncounterOutcome::RuleOf(*kind), k.rule) << k.key;
  }
}

TEST(ObjectKindTest, OnlyExactKeysAreKinds) {
  // Matching is by whole key and exact case: a bare prefix, a trailing space or a number past the
  // last one yields no kind.
  for (const char* key : {"TG_3", "tg_4", "e_", "", "e_0 ", "ob"}) EXPECT_FALSE(ObjectKind::FromKey(key)) << key;
  EXPECT_EQ(ObjectKind::FromKey("tg_3"), KeyValueObject::tg_3);
  // The indexes just outside 0 to COUNT - 1 give an empty key.
  EXPECT_EQ(ObjectKind::KeyOf(-1), "");
  EXPECT_EQ(ObjectKind::KeyOf(ObjectKind::COUNT), "");
}

}  // namespace
}  // namespace game
