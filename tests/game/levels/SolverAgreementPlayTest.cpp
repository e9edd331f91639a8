// Layouts played headless against the solver: its winning plan wins and its losing choice
// loses, each with the power the rule model predicts, and after its dead end the level stays
// undecided. Hand-made layouts around teleports, keys and locks (and every layout the random
// ones ever caught) first, then seeded random small layouts of any kinds in any order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/play/Player.h"
#include "game/rules/ObjectKind.h"
#include "game/rules/RuleModel.h"
#include "tests/support/LevelFixture.h"
#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"
#include "tools/levels/SeededRandom.h"

namespace game {
namespace {

namespace lv = spire::levels;

constexpr int kLevel = 50;  // no tutorial, no skin notice

// The solver's moves as the driver's plan, all of one kind ("drag:" or "tap:").
std::string PlanText(const std::vector<Move>& moves, const std::string& kind) {
  std::string plan;
  for (const auto& m : moves) plan += (plan.empty() ? "" : ",") + kind + m.ToString();
  return plan;
}

// The compact layout text of MakeLevel, to paste a generated layout into the table.
std::string LayoutText(const LevelData& level) {
  std::string out;
  for (size_t t = 0; t < level.listTower.size(); ++t) {
    if (t > 0) out += " ; ";
    const auto& blocks = level.listTower[t].listBlock;
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (b > 0) out += " | ";
      if (blocks[b].typeBlock == Block::TYPE_LOCKED) out += "#";
      for (size_t i = 0; i < blocks[b].data.size(); ++i) {
        if (i > 0) out += " ";
        out += blocks[b].data[i].typeObject + ":" + lv::LevelJson::FormatPoint(blocks[b].data[i].point);
      }
    }
  }
  return out;
}

// The model's power after a plan.
int PowerAfter(const RuleModel& model, const std::vector<Move>& plan) {
  RuleState s = model.Initial();
  for (const auto& m : plan) s = model.Apply(s, m).state;
  return s.power;
}

class SolverAgreementPlay : public PlayFixture {
 protected:
  void ExpectAgreement(const LevelData& data, const std::string& moveKind) {
    LevelData level = data;
    level.level = kLevel;
    const std::string what = "type " + std::to_string(level.typeLevel) + " start " +
                             std::to_string(level.pointStart) + " layout \"" + LayoutText(level) + "\"";
    const lv::SolveResult solved = lv::LevelSolver::Solve(level);
    ASSERT_TRUE(solved.error.empty()) << what << ": " << solved.error;
    const RuleModel model(level);
    UseLevel(level);
    auto expectOutcome = [&](const std::vector<Move>& plan, bool win) {
      const std::string text = PlanText(plan, moveKind);
      const auto r = Play(kLevel, text, 90);
      EXPECT_TRUE(r.decided) << what << " plan " << text << ": " << r.note;
      EXPECT_EQ(r.won, win) << what << " plan " << text;
      EXPECT_EQ(r.movesMade, int(plan.size())) << what << " plan " << text;
      if (r.decided && Player::Instance) {
        EXPECT_EQ(Player::Instance->point, PowerAfter(model, plan)) << what << " plan " << text;
      }
    };
    if (solved.winnable) expectOutcome(solved.plan, true);
    if (solved.losingPlan) expectOutcome(*solved.losingPlan, false);
    if (solved.deadEndPlan) {
      const std::string text = PlanText(*solved.deadEndPlan, moveKind);
      const auto r = Play(kLevel, text, 30);
      EXPECT_FALSE(r.decided) << what << " dead end " << text << (r.won ? ": won" : ": lost");
    }
  }
};

struct LayoutCase {
  const char* name;
  int typeLevel;
  int start;
  const char* layout;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name << " \"" << c.layout << "\""; }

const LayoutCase kLayouts[] = {
    // The hero lands on the parent slot of the first of three objects, over the next one's
    // collider, and meets it before the after-teleport step.
    {"TeleportFirstOfThree", 2, 5, "e_0:1 ob_4 | ob_4 e_0:2 tg_1"},
    {"TeleportFirstOfThreeBeforeFood", 2, 5, "e_0:1 ob_4 | ob_4 ob_0:3 tg_1"},
    {"TeleportFirstOfThreeBeforeStrongerEnemy", 2, 5, "e_0:1 ob_4 | ob_4 e_0:9 tg_1 | e_0:2"},
    {"TeleportFirstOfThreeBeforeKey", 2, 5, "e_0:1 ob_4 | ob_4 ob_6 e_0:2 | #tg_1"},
    {"TeleportFirstOfThreeBeforeTrap", 2, 9, "e_0:1 ob_4 | ob_4 ob_3:-4 e_0:2 | tg_2"},
    {"TeleportFirstOfThreeBeforeMultiplier", 2, 5, "e_0:1 ob_4 | ob_4 m_0:2 e_0:9 | tg_1"},
    {"TeleportFirstOfThreeBeforeTarget", 3, 5, "e_0:1 ob_4 | ob_4 tg_2 e_0:90"},
    {"TeleportFirstOfThreeKindZero", 0, 5, "e_0:1 ob_4 | ob_4 e_0:2 e_0:3"},
    {"TeleportFirstOfThreeOnBothEnds", 2, 5, "ob_4 e_0:1 e_0:2 | ob_4 e_0:3 e_0:4 | tg_1"},
    {"TeleportFirstOfThreeIntoLockedFloor", 2, 5, "e_0:1 ob_4 | #ob_4 e_0:2 tg_1"},
    {"TeleportFirstOfThreeAfterCageKey", 5, 5, "ob_5 ob_4 | ob_4 e_0:2 tg_3"},
    // Met at arrival, the caged target switched off the source floor instead of the hero's.
    {"TeleportFirstOfThreeOntoCagedTarget", 5, 9, "#ob_4 tg_3 ob_2:-9 | e_1:-6 | ob_4 tg_2 e_3:13 ob_6 ; "},
    {"TeleportFirstOfTwo", 2, 5, "e_0:1 ob_4 | ob_4 e_0:2 | tg_1"},
    {"TeleportFirstOfFour", 2, 5, "e_0:1 ob_4 | ob_4 e_0:2 ob_0:1 e_0:3 | tg_1"},
    {"TeleportMiddleOfThree", 2, 5, "e_0:1 ob_4 | e_0:20 ob_4 e_0:2 | tg_1"},
    {"TeleportMiddleOfFour", 2, 5, "e_0:1 ob_4 | e_0:20 e_0:20 ob_4 e_0:2 | tg_1"},
    {"TeleportLastOfThree", 2, 5, "ob_4 | e_0:1 e_0:2 ob_4 | tg_1"},
    {"TeleportAloneOnItsFloor", 2, 5, "e_0:1 ob_4 | ob_4 | e_0:2 tg_1"},
    {"TeleportPairOnOneFloor", 2, 5, "ob_4 e_0:20 ob_4 e_0:1 | tg_1"},
    {"TeleportPairSideBySide", 2, 5, "e_0:1 ob_4 ob_4 e_0:2 | tg_1"},
    {"TeleportPairOnlyObjects", 2, 5, "ob_4 ob_4 | e_0:1 tg_1"},
    {"TeleportToCagedTargetWithoutKey", 5, 5, "e_0:1 ob_4 | ob_4 tg_3 e_0:1 | ob_5"},
    {"EmptyFloorsAround", 2, 5, " | e_0:1 ob_4 | | ob_4 e_0:2 tg_1"},
    {"FourObjectsNoTeleport", 2, 5, "e_0:1 ob_0:2 m_0:2 ob_3:-3 | tg_1"},
    // With three or more teleports the hero stays at the last; every other arrival started
    // its own run from there.
    {"ThreeTeleports", 2, 5, "e_0:1 ob_4 | ob_4 e_0:2 | ob_4 | tg_1"},
    {"FourTeleports", 2, 10, "ob_4 ob_4 tg_2 | e_2:-10 tg_3 ob_4 m_0:1.5 | ob_4"},
    // A drag off the teleport's floor was lost: that floor still took the hero's detector.
    {"DragOffTheTeleportFloor", 2, 12, "#ob_4 ob_4 | e_4:4 ob_5 ob_6 | tg_1 ob_4 ob_5"},
    // Across towers: the hero is out of view (the bot taps), the tower behind it is captured.
    {"TeleportAcrossTowers", 2, 5, "e_0:1 ob_4 | e_0:2 ; ob_4 e_0:3 tg_1"},
    {"CaptureWaitsForTheWalkOnTheNextTower", 2, 5, "e_0:1 ob_4 ; ob_4 ob_0:1 ob_0:1 ob_3:1 | tg_1"},
    {"CaptureFreesTheFloorTheHeroLeaves", 0, 10, "ob_4 ; e_5:-8 ob_1:12 e_6:-8 ob_5 | e_6:-6 ob_4 ob_0:-1"},
    {"HeroOutOfViewOnTheNextTower", 0, 2,
     "ob_1:6 ob_0:2 ob_4 | ob_4 | e_5:0 e_0:-1 m_0:0.5 ob_3:1 ; #ob_3:4 | #ob_4 ob_5 | ob_1:1 e_3:0 ob_6"},
    // Past keys it walks through, the hero ran off its floor into the next tower's objects.
    {"RunOffIntoNextTowerTarget", 0, 10, "ob_6 | ob_3:15 | e_6:-5 e_0:5 e_1:-4 ; tg_0 e_7:7 tg_0"},
    {"RunOffIntoNextTowerEnemy", 0, 5, "ob_3:2 ob_5 |  | ob_3:-3 e_2:8 ; ob_6 e_1:-5 e_0:8 ob_4"},
    {"RunOffAfterTeleportAcross", 1, 3,
     "ob_6 | ob_4 | e_1:-3 e_1:-2 ob_0:-3 ob_3:6 ; ob_4 | ob_6 e_3:-3 | e_0:-0.5 ob_1:7 ob_1:-2"},
    {"RunOffPastCageKeyWithoutCage", 1, 6, "ob_4 ob_5 | e_4:7 | e_1:2 ob_4 ; tg_0 e_3:1"},
    {"RunOffPastFloorKeyWithoutLock", 4, 3, "e_3:-2 tg_3 | ob_1:7 ob_6 ; ob_0:1 | tg_1 e_3:3 ob_4"},
    {"RunOffIntoTeleportTower", 4, 5,
     "ob_6 ob_0:-3 | e_3:3.5 ob_0:-5 m_0:0.5 |  ; ob_2:4 e_3:7 e_3:1 ob_6 | ob_1:7 ob_4 m_0:0 e_5:3 | "},
    {"RunOffIntoLockedTower", 4, 6, "ob_5 | ob_6 ; e_1:-5.5 ob_1:-5 e_4:9.5 tg_0 | #tg_1 e_2:8 ob_6 | e_1:-6 e_0:9"},
    // Floors falling into the place of a teleport's emptied floor when the bot moved.
    {"MoveWhileFloorsFall", 3, 4, "ob_4 | ob_4 ob_3:8 tg_2 | e_0:2 e_6:-1 ; ob_0:-1 ob_2:7 ob_4 e_6:-2"},
    {"MoveWhileFloorsFallCaged", 4, 6, "e_4:1 e_2:7 ob_4 tg_3 | ob_0:-2 ob_4 | ob_5 ; ob_4 m_0:3 | e_2:4 ob_1:-2"},
    {"MoveWhileFloorsFallLocked", 5, 12, "ob_4 | ob_3:-6 | #ob_2:2 ob_1:-6 e_3:0 e_5:14 ; ob_4 e_1:-10.5"},
    {"MoveWhileFloorsFallThreeTowers", 3, 12,
     "ob_4 | e_3:2 ob_2:-11 ob_3:4 ;  |  | e_6:21 ob_4 e_3:-1 ; e_5:14 ob_3:-4 m_0:2"},
    {"MoveWhileFloorsFallCageKeys", 5, 3, "e_6:-1 ob_4 e_3:6 tg_3 | ob_5 ob_5 ; e_3:-2 m_0:3 tg_2 ob_4"},
    // A floor key finds no locked floor once the only one, reached by teleport, was left.
    {"FloorKeyAfterLockedFloorLeft", 0, 3, "ob_4 ob_6 ob_4 | #ob_4 m_0:0.5 ; tg_1 e_1:0 tg_3"},
    {"FloorKeyAfterLockedFloorLeftTwoTowers", 3, 7,
     "ob_4 ob_6 e_1:2.5 ob_4 | e_5:2 m_0:3 m_0:1.5 e_1:6 |  ; #ob_4 e_1:-2 e_0:5 | ob_5 tg_0 e_7:11 | "},
    {"FloorKeyOpensLockedFloorOfCapturedTower", 2, 5, "e_0:1 | # ; ob_6 e_0:1 ; tg_1"},
};

class SolverAgreementLayouts : public SolverAgreementPlay, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SolverAgreementLayouts, GameEndsAsTheSolverSays) {
  const LayoutCase& c = GetParam();
  ExpectAgreement(lv::test::MakeLevel(c.typeLevel, c.start, c.layout), "drag:");
}

INSTANTIATE_TEST_SUITE_P(HandMade, SolverAgreementLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A random valid small level: one to three towers of one to three floors, each floor with
// zero to four objects of any kinds in any order (teleports often added in twos to fours),
// some floors locked.
LevelData RandomLayout(lv::SeededRandom& rnd) {
  const std::vector<float> factors = {0.0f, 0.5f, 1.5f, 2.0f, 3.0f};
  const std::vector<int> teleports = {2, 2, 2, 3, 4};
  for (;;) {
    LevelData level;
    level.typeLevel = rnd.Int(0, 5);
    level.pointStart = rnd.Int(2, 12);
    const int start = level.pointStart;
    const int towers = rnd.Int(1, 3);
    for (int t = 0; t < towers; ++t) {
      Tower tower;
      const int floors = rnd.Int(1, 3);
      for (int f = 0; f < floors; ++f) {
        Block block;
        if (rnd.Chance(0.15)) block.typeBlock = Block::TYPE_LOCKED;
        const int n = rnd.Int(0, 4);
        for (int i = 0; i < n; ++i) {
          const auto kind = static_cast<KeyValueObject>(rnd.Int(0, ObjectKind::COUNT - 1));
          float point = 0;
          if (ObjectKind::IsEnemy(kind))
            point = float(rnd.Int(-start, 2 * start)) + (rnd.Chance(0.1) ? 0.5f : 0.0f);
          else if (kind == KeyValueObject::m_0)
            point = rnd.Pick(factors);
          else if (static_cast<int>(kind) <= static_cast<int>(KeyValueObject::ob_3))
            point = float(rnd.Int(-start, start + 5));
          block.data.push_back({ObjectKind::KeyOf(kind), point});
        }
        tower.listBlock.push_back(block);
      }
      level.listTower.push_back(tower);
    }
    if (rnd.Chance(0.6)) {
      const int count = rnd.Pick(teleports);
      for (int k = 0; k < count; ++k) {
        auto& tower = level.listTower[rnd.Int(0, towers - 1)];
        auto& data = tower.listBlock[rnd.Int(0, int(tower.listBlock.size()) - 1)].data;
        if (data.size() < 4) data.insert(data.begin() + rnd.Int(0, int(data.size())), {"ob_4", 0});
      }
    }
    try {
      const RuleModel valid(level);
      return level;
    } catch (const std::invalid_argument&) {
      // neither a target nor an enemy: draw again
    }
  }
}

constexpr int kShards = 8;  // separate tests, so they run side by side
constexpr int kLayoutsPerShard = 40;

class SolverAgreementRandom : public SolverAgreementPlay, public ::testing::WithParamInterface<int> {};

TEST_P(SolverAgreementRandom, SeededLayouts) {
  lv::SeededRandom rnd(lv::SeededRandom::Mix(20261224, GetParam()));
  for (int i = 0; i < kLayoutsPerShard; ++i) {
    SCOPED_TRACE("layout " + std::to_string(i) + " of shard " + std::to_string(GetParam()));
    // Every other layout by taps, so flights and drops both land the hero.
    ExpectAgreement(RandomLayout(rnd), i % 2 == 0 ? "drag:" : "tap:");
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SolverAgreementRandom, ::testing::Range(0, kShards));

}  // namespace
}  // namespace game
