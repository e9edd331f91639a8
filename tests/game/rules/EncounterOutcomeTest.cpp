// The arithmetic of meeting an object, by kind: what the hero's power becomes, or that it dies.
#include <gtest/gtest.h>

#include <limits>

#include "game/rules/EncounterOutcome.h"

namespace game {
namespace {

using K = KeyValueObject;

TEST(EncounterOutcomeTest, Table) {
  const struct {
    const char* what;
    KeyValueObject kind;
    int hero;
    float object;
    bool wins;
    int power;
  } cases[] = {
      // Enemies: beaten only by a hero stronger than their magnitude; their number is added.
      {"equal enemy kills", K::e_0, 10, 10, false, 0},
      {"weaker fraction truncates", K::e_3, 10, 9.5f, true, 19},
      {"negative stronger magnitude kills", K::e_0, 10, -20, false, 0},
      {"negative weaker lowers power", K::e_0, 10, -5, true, 5},
      {"negative enemy may leave zero power alive", K::e_0, 10, -9.5f, true, 0},
      {"enemy sum beyond int kills", K::e_7, 2147483000, 1000, false, 0},
      // 16777217 is not a 32-bit float: the sum is formed in float and rounds down.
      {"sum in float arithmetic", K::e_0, 16777217, 1, true, 16777216},
      // Items add their number and kill at 0 or less.
      {"food adds", K::ob_0, 5, 15, true, 20},
      {"food to one lives", K::ob_0, 7, -6, true, 1},
      {"food to zero kills", K::ob_0, 7, -7, false, 0},
      {"struck item adds", K::ob_1, 5, 4, true, 9},
      {"power-up adds", K::ob_2, 5, 3, true, 8},
      {"trap subtracts", K::ob_3, 10, -4, true, 6},
      {"trap to zero kills", K::ob_3, 10, -10, false, 0},
      {"trap below zero kills", K::ob_3, 4, -9, false, 0},
      {"largest float below 2^31 still fits", K::ob_0, 1, 2147483520.0f, true, 2147483520},
      // Multipliers multiply and never fight, however large their factor.
      {"multiplier doubles", K::m_0, 12, 2, true, 24},
      {"stronger multiplier is no fight", K::m_0, 3, 5, true, 15},
      {"half multiplier truncates", K::m_0, 3, 0.5f, true, 1},
      {"zero multiplier kills", K::m_0, 3, 0, false, 0},
      {"infinite product kills", K::m_0, 2, std::numeric_limits<float>::infinity(), false, 0},
      {"product beyond float range kills", K::m_0, 1000, 1e30f, false, 0},
      {"product beyond int kills instead of wrapping", K::m_0, 2000000000, 2, false, 0},
      {"product just inside int", K::m_0, 1000000000, 2, true, 2000000000},
      // Teleports, keys and targets leave the power as it is, whatever their number.
      {"teleport", K::ob_4, 10, -50, true, 10},
      {"cage key", K::ob_5, 10, 0, true, 10},
      {"floor key", K::ob_6, 10, 0, true, 10},
      {"bird", K::tg_0, 10, 100, true, 10},
      {"target", K::tg_2, 10, 0, true, 10},
      {"caged target", K::tg_3, 10, 0, true, 10},
  };
  for (const auto& c : cases) {
    const EncounterOutcome r = EncounterOutcome::Calculate(c.kind, c.hero, c.object);
    EXPECT_EQ(r.heroWins, c.wins) << c.what;
    EXPECT_EQ(r.power, c.power) << c.what;
  }
}

}  // namespace
}  // namespace game
