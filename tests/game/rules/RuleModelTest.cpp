// The rule model the solver searches: which floors may be chosen and what a visit does to the
// level. The arithmetic of each single encounter is EncounterOutcomeTest's.
#include "game/rules/RuleModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "tests/support/LevelFixture.h"

namespace game {
namespace {

using Outcome = RuleModel::Outcome;
using spire::levels::test::MakeLevel;

struct RuleCase {
  const char* name;
  int typeLevel;
  int start;
  const char* layout;
  std::vector<Move> moves;  // played in order; all but the last must leave the level open
  Outcome outcome;
  std::optional<int> power;  // hero power after the last move
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, EndsAsExpected) {
  const RuleCase& c = GetParam();
  const RuleModel model(MakeLevel(c.typeLevel, c.start, c.layout));
  RuleState s = model.Initial();
  RuleModel::StepResult r{s, Outcome::Continue};
  for (std::size_t i = 0; i < c.moves.size(); ++i) {
    const auto legal = model.Moves(s);
    ASSERT_NE(std::find(legal.begin(), legal.end(), c.moves[i]), legal.end()) << c.moves[i].ToString();
    r = model.Apply(s, c.moves[i]);
    if (i + 1 < c.moves.size()) {
      ASSERT_EQ(r.outcome, Outcome::Continue) << "move " << i;
    }
    s = r.state;
  }
  EXPECT_EQ(r.outcome, c.outcome);
  if (c.power) {
    EXPECT_EQ(r.state.power, *c.power);
  }
}

const RuleCase kRuleCases[] = {
    {"ObjectsMetLeftToRight", 1, 10, "e_0:9 ob_3:-15 e_0:5 | tg_1", {{0, 0}}, Outcome::Lost, 0},
    {"SameObjectsOtherOrder", 1, 10, "e_0:5 e_0:9 ob_3:-15 | tg_1", {{0, 0}}, Outcome::Continue, 9},
    {"TargetWins", 1, 10, "e_0:3 tg_1 e_0:100", {{0, 0}}, Outcome::Won, 13},
    {"CagedTargetWaitsForKey", 1, 10, "tg_3 | ob_5", {{0, 0}}, Outcome::Continue, 10},
    {"CagedTargetWithKeyWins", 1, 10, "tg_3 | ob_5", {{0, 0}, {0, 1}, {0, 0}}, Outcome::Won, 10},
    {"KeyOpensLockedFloor", 1, 10, "ob_6 e_0:1 | #e_0:5 tg_1", {{0, 0}, {0, 1}}, Outcome::Won, 16},
    {"LastEnemyWinsKindZero", 0, 10, "ob_0:1 e_0:1 | ob_0:5", {{0, 0}}, Outcome::Won, 12},
    {"LastEnemyDoesNotWinKindOne", 1, 10, "ob_0:1 e_0:1 | ob_0:5 tg_1", {{0, 0}}, Outcome::Continue, 12},
    {"TeleportCarriesHeroOn", 1, 10, "e_0:1 ob_4 e_0:2 | ob_0:3 ob_4 ob_0:5 | tg_1", {{0, 0}}, Outcome::Continue, 16},
    {"TeleportLeavesObjectsBehind", 1, 10, "e_0:1 ob_4 e_0:2 | ob_0:3 ob_4 ob_0:5 | tg_1",
     {{0, 0}, {0, 0}, {0, 1}}, Outcome::Continue, 21},
    {"LoneTeleportStrands", 1, 10, "e_0:1 ob_4 | tg_1", {{0, 0}}, Outcome::Stuck, 11},
    {"TeleportOntoEmptiedFloorKeepsItUntilLeft", 1, 10, "e_0:1 ob_4 | ob_4 | tg_1", {{0, 0}, {0, 2}}, Outcome::Won, 11},
    {"CapturedTowerOpensNext", 1, 10, "e_0:1 | e_0:2 ; e_0:12 tg_2", {{0, 0}, {0, 1}, {1, 0}}, Outcome::Won, 25},
};

INSTANTIATE_TEST_SUITE_P(Rules, RuleCases, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<Move> MovesAfter(const RuleModel& model, const std::vector<Move>& played) {
  RuleState s = model.Initial();
  for (const auto& m : played) {
    const auto r = model.Apply(s, m);
    EXPECT_EQ(r.outcome, Outcome::Continue) << m.ToString();
    s = r.state;
  }
  return model.Moves(s);
}

TEST(RuleModelMoves, LockedFloorsOpenTogetherWithOneKey) {
  const RuleModel model(MakeLevel(1, 10, "ob_6 e_0:1 | #e_0:1 | #tg_1"));
  EXPECT_EQ(model.Moves(model.Initial()), (std::vector<Move>{{0, 0}}));
  EXPECT_EQ(MovesAfter(model, {{0, 0}}), (std::vector<Move>{{0, 1}, {0, 2}}));
}

TEST(RuleModelMoves, OnlyTheTowerInViewIsOffered) {
  const RuleModel model(MakeLevel(1, 10, "e_0:1 | e_0:2 ; e_0:3 | tg_1"));
  EXPECT_EQ(model.Moves(model.Initial()), (std::vector<Move>{{0, 0}, {0, 1}}));
  // The emptied floor the hero stands on is not offered again.
  EXPECT_EQ(MovesAfter(model, {{0, 0}}), (std::vector<Move>{{0, 1}}));
  EXPECT_EQ(MovesAfter(model, {{0, 0}, {0, 1}}), (std::vector<Move>{{1, 0}, {1, 1}}));
}

TEST(RuleModelMoves, EmptiedFloorVanishesWhenLeft) {
  // The cage stops the hero without the key; the first floor is gone once left.
  const RuleModel model(MakeLevel(1, 10, "e_0:1 | tg_3 | ob_5"));
  EXPECT_EQ(MovesAfter(model, {{0, 0}, {0, 1}}), (std::vector<Move>{{0, 2}}));
}

TEST(RuleModelMoves, FloorKeyWithoutLocksStaysAndBlocksCapture) {
  // Nothing to open: the key stays on its floor, so tower 0 is never captured.
  const RuleModel model(MakeLevel(1, 10, "ob_6 e_0:1 | e_0:1 ; tg_1"));
  RuleState s = model.Apply(model.Initial(), {0, 0}).state;
  s = model.Apply(s, {0, 1}).state;
  EXPECT_EQ(s.capturedTowers, 0);
  EXPECT_EQ(model.Moves(s), (std::vector<Move>{{0, 0}}));
  EXPECT_EQ(model.Apply(s, {0, 0}).outcome, Outcome::Stuck);
}

TEST(RuleModelMoves, FloorKeyFindsNoLockedFloorOnceTheTeleportFloorWasLeft) {
  // The teleport carries the hero onto the only locked floor; left empty, that floor is gone.
  const RuleModel model(MakeLevel(1, 10, "e_0:1 ob_4 | ob_6 e_0:1 | #ob_4 ; tg_1"));
  RuleState s = model.Apply(model.Initial(), {0, 0}).state;
  s = model.Apply(s, {0, 1}).state;
  EXPECT_FALSE(s.floorsOpen);
  EXPECT_EQ(s.capturedTowers, 0);  // the key stays on its floor
  EXPECT_TRUE(model.Moves(s).empty());
}

TEST(RuleModelMoves, FloorKeyOpensTheLockedFloorOfACapturedTower) {
  // An empty locked floor stays with its hidden tower, and the key flies to it.
  const RuleModel model(MakeLevel(1, 10, "e_0:1 | # ; ob_6 e_0:1 ; tg_1"));
  RuleState s = model.Apply(model.Initial(), {0, 0}).state;
  ASSERT_EQ(s.capturedTowers, 1);
  s = model.Apply(s, {1, 0}).state;
  EXPECT_TRUE(s.floorsOpen);
  EXPECT_EQ(s.capturedTowers, 2);
}

TEST(RuleModelMoves, CageKeyWithoutCageStaysAndHeroWalksThrough) {
  const RuleModel model(MakeLevel(1, 10, "ob_5 | e_0:1 ; tg_1"));
  RuleState s = model.Initial();
  s = model.Apply(s, {0, 0}).state;
  EXPECT_TRUE(s.hasKey);
  s = model.Apply(s, {0, 1}).state;
  // Going back onto a floor with nothing but a passed key runs the hero off its end.
  EXPECT_EQ(model.Apply(s, {0, 0}).outcome, Outcome::Stuck);
}

TEST(RuleModelMoves, TeleportLeavesHeroOnDestination) {
  const RuleModel model(MakeLevel(1, 10, "e_0:1 ob_4 e_0:2 | ob_0:3 ob_4 ob_0:5 | tg_1"));
  const auto r = model.Apply(model.Initial(), {0, 0});
  EXPECT_EQ(r.state.heroFloor, model.FloorId(0, 1));
  EXPECT_EQ(model.Moves(r.state), (std::vector<Move>{{0, 0}, {0, 2}}));
}

TEST(RuleModelMoves, CaptureMovesHeroHome) {
  const RuleModel model(MakeLevel(1, 10, "e_0:1 ; tg_1"));
  const auto r = model.Apply(model.Initial(), {0, 0});
  EXPECT_EQ(r.state.capturedTowers, 1);
  EXPECT_EQ(r.state.heroFloor, -1);
}

TEST(RuleModelMoves, MetListsObjectsInMeetingOrder) {
  const RuleModel model(MakeLevel(1, 10, "e_0:1 ob_4 e_0:2 | ob_0:3 ob_4 ob_0:5 | tg_1"));
  std::vector<int> met;
  model.Apply(model.Initial(), {0, 0}, &met);
  // First floor's enemy, its teleport, then the object behind the other teleport.
  EXPECT_EQ(met, (std::vector<int>{0, 1, 5}));
}

TEST(MoveText, ParsesOnlyTowerDotFloor) {
  EXPECT_EQ(Move::Parse("1.2"), (Move{1, 2}));
  EXPECT_EQ(Move::Parse("10.0"), (Move{10, 0}));
  EXPECT_FALSE(Move::Parse("1."));
  EXPECT_FALSE(Move::Parse("a.1"));
  EXPECT_FALSE(Move::Parse("1.2.3"));
  EXPECT_FALSE(Move::Parse("-1.0"));
  EXPECT_EQ(Move::JoinPlan({{0, 1}, {2, 3}}), "0.1 2.3");
}

TEST(RuleModelBuild, RejectsLevelsTheGameCannotBuild) {
  EXPECT_THROW(RuleModel(MakeLevel(1, 10, "e_9:1 | tg_1")), std::invalid_argument);
  EXPECT_THROW(RuleModel(MakeLevel(1, 10, "e_0:1 e_0:1 e_0:1 e_0:1 e_0:1 | tg_1")), std::invalid_argument);
  EXPECT_THROW(RuleModel(MakeLevel(1, 10, "ob_0:1 | ob_1:2")), std::invalid_argument);  // nothing to aim at
}

}  // namespace
}  // namespace game
