/*
 * Holds the level tables in the resource folder to the game's rules. The suite parses both files
 * once, and the tests then solve each table level, replay the solver's plans on the rule model,
 * and look for layouts and object kinds that must or must not occur. The last test regenerates the
 * tables from the fixed seed, so an edit to the files alone, or to the generator alone, shows up
 * as a difference.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/rules/LevelTable.h"
#include "game/rules/ObjectKind.h"
#include "game/rules/RuleModel.h"
#include "tools/levels/LevelGenerator.h"
#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"

namespace spire::levels {
namespace {

using game::KeyValueObject;
using game::LevelTable;
using game::ObjectKind;
using game::RuleState;

std::string ReadText(const std::string& name) {
  const char* env = std::getenv("SPIRE_RESOURCES_DIR");
  // An environment variable that is set but empty counts as unset, and the built-in folder is
  // used.
  const std::filesystem::path root = env && *env ? env : SPIRE_RESOURCES_DIR_DEFAULT;
  std::ifstream in(root / "text" / name, std::ios::binary);
  // A file that cannot be opened marks the test as failed but does not stop here; the caller gets
  // an empty string.
  EXPECT_TRUE(in) << "cannot open " << (root / "text" / name);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Plays a plan on the rule model, independently of the solver that made it. The result is that of
// the first move that ends the level, or else of the last move; an empty plan gives Continue.
RuleModel::Outcome Replay(const LevelData& level, const std::vector<Move>& plan) {
  const RuleModel model(level);
  RuleState s = model.Initial();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const auto legal = model.Moves(s);
    // Apply is reached just for moves the model itself offers, so a plan with an illegal step
    // comes back as Stuck and cannot pass as a win or a loss.
    if (std::find(legal.begin(), legal.end(), plan[i]) == legal.end()) return RuleModel::Outcome::Stuck;
    const auto r = model.Apply(s, plan[i]);
    if (r.outcome != RuleModel::Outcome::Continue || i + 1 == plan.size()) return r.outcome;
    s = r.state;
  }
  return RuleModel::Outcome::Continue;
}

class ShippedLevels : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share these tables and must not change them.
  static void SetUpTestSuite() {
    config_ = new LevelConfig(LevelJson::ParseConfig(ReadText("Level_Config.json")));
    random_ = new LevelRandom(LevelJson::ParseRandom(ReadText("LevelRandomConfig.json")));
  }
  static void TearDownTestSuite() {
    delete config_;
    delete random_;
  }
  static const LevelData* Level(int n) { return LevelTable::Find(*config_, *random_, n); }

  static LevelConfig* config_;
  static LevelRandom* random_;
};
LevelConfig* ShippedLevels::config_ = nullptr;
LevelRandom* ShippedLevels::random_ = nullptr;

TEST_F(ShippedLevels, EveryLevelCanBeWonAndLaterOnesCanBeLost) {
  for (int n = 1; n <= LevelTable::LAST_TABLE_LEVEL; ++n) {
    const LevelData* level = Level(n);
    // Stops the test before the pointer is used below.
    ASSERT_NE(level, nullptr) << "level " << n << " missing";
    const SolveResult r = LevelSolver::Solve(*level);
    ASSERT_TRUE(r.error.empty()) << "level " << n << ": " << r.error;
    EXPECT_TRUE(r.winnable) << "level " << n;
    EXPECT_EQ(Replay(*level, r.plan), RuleModel::Outcome::Won) << "level " << n;
    // The message is built just when the check fails, and then deadEndPlan holds a value, so
    // reading it here is valid.
    EXPECT_FALSE(r.deadEndPlan) << "level " << n << " dead end: " << Move::JoinPlan(*r.deadEndPlan);
    if (n > LevelGenerator::kTutorialLevels) {
      ASSERT_TRUE(r.losingPlan) << "level " << n << " has no losing choice";
      EXPECT_EQ(Replay(*level, *r.losingPlan), RuleModel::Outcome::Lost) << "level " << n;
    }
  }
}

TEST_F(ShippedLevels, CycleNamesTableLevels) {
  // An empty cycle would leave the loop with nothing to check, and the test would pass.
  ASSERT_FALSE(random_->config.empty());
  for (int n : random_->config) {
    EXPECT_TRUE(n >= 1 && n <= LevelTable::LAST_TABLE_LEVEL) << n;
    EXPECT_NE(Level(n), nullptr) << n;
  }
  EXPECT_NE(Level(201), nullptr);
}

TEST_F(ShippedLevels, TutorialLevelsFitTheirLessons) {
  for (int n = 1; n <= LevelGenerator::kTutorialLevels; ++n) {
    const LevelData* level = Level(n);
    ASSERT_NE(level, nullptr);
    // The lessons name the first tower's floors "BlockEnemy" and "BlockEnemy (1)".
    ASSERT_EQ(level->listTower.size(), 1U) << n;
    ASSERT_EQ(level->listTower[0].listBlock.size(), 2U) << n;
    const auto& first = level->listTower[0].listBlock[0].data;
    // Must stop the test here, because first[0] is read next.
    ASSERT_FALSE(first.empty());
    // The hero meets a weaker enemy first on "BlockEnemy" (drag, tap and comparison lessons).
    EXPECT_TRUE(ObjectKind::IsEnemy(ObjectKind::FromKey(first[0].typeObject).value())) << n;
    // Strictly less: an enemy equal to the hero's starting points fails.
    EXPECT_LT(std::abs(first[0].point), static_cast<float>(level->pointStart)) << n;
    // Following the lesson (floor 0, then floor 1) wins.
    const auto guided = Replay(*level, {{0, 0}});
    // A level may be won on floor 0 alone; if it is not, floor 1 must finish it. Floors keep their
    // numbers once cleared, so the second move is still {0, 1}.
    if (guided != RuleModel::Outcome::Won) {
      EXPECT_EQ(Replay(*level, {{0, 0}, {0, 1}}), RuleModel::Outcome::Won) << n;
    }
  }
  // The drag and tap lessons cannot be lost.
  EXPECT_FALSE(LevelSolver::Solve(*Level(1)).losingPlan);
  EXPECT_FALSE(LevelSolver::Solve(*Level(2)).losingPlan);
}

TEST_F(ShippedLevels, UseEveryObjectKindAndMission) {
  std::set<std::string> kinds;
  std::set<int> missions;
  bool locked = false;
  for (const auto& level : config_->listLevelData) {
    missions.insert(level.typeLevel);
    EXPECT_LE(level.listTower.size(), static_cast<std::size_t>(LevelGenerator::kMaxTowers)) << level.level;
    for (const auto& tower : level.listTower) {
      EXPECT_LE(tower.listBlock.size(), static_cast<std::size_t>(LevelGenerator::kMaxFloorsPerTower));
      for (const auto& block : tower.listBlock) {
        locked = locked || block.typeBlock == Block::TYPE_LOCKED;
        for (const auto& o : block.data) kinds.insert(o.typeObject);
      }
    }
  }
  // Together with the size check below, this makes the two sets equal: each known kind occurs, and
  // a key outside the known ones would push the size past COUNT.
  for (int k = 0; k < ObjectKind::COUNT; ++k) EXPECT_TRUE(kinds.count(ObjectKind::KeyOf(k))) << ObjectKind::KeyOf(k);
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(ObjectKind::COUNT));
  for (int m : {0, 1, 4}) EXPECT_TRUE(missions.count(m)) << m;
  EXPECT_TRUE(locked);
}

// Layouts the game mishandles are kept out of the tables.
TEST_F(ShippedLevels, AvoidLayoutsTheGameMishandles) {
  // value() throws on an unknown key, which fails the test.
  auto kindOf = [](const ObjectData& o) { return ObjectKind::FromKey(o.typeObject).value(); };
  for (const auto& level : config_->listLevelData) {
    // Stays -1 when no ob_6 turns up, which matches no tower, so a locked floor without a key
    // fails below.
    int floorKeyTower = -1;
    std::set<int> lockTowers;
    for (int t = 0; t < static_cast<int>(level.listTower.size()); ++t) {
      for (const auto& block : level.listTower[t].listBlock) {
        if (block.typeBlock == Block::TYPE_LOCKED) lockTowers.insert(t);
        bool enemySeen = false;
        for (std::size_t i = 0; i < block.data.size(); ++i) {
          const auto kind = kindOf(block.data[i]);
          if (kind == KeyValueObject::ob_6) floorKeyTower = t;
          // A kind-0 win in the middle of a floor lets the hero walk on into what follows.
          if (level.typeLevel == 0 && enemySeen) {
            // Once an enemy has been seen on a floor of kind 0, just enemies may follow: "ob_0:2
            // e_0:5" passes, "e_0:5 ob_0:2" does not.
            EXPECT_TRUE(ObjectKind::IsEnemy(kind)) << "level " << level.level;
          }
          enemySeen = enemySeen || ObjectKind::IsEnemy(kind);
          // The bound is 2^24, up to which a float holds each whole number exactly; beyond it,
          // adding 1 can be lost.
          EXPECT_LT(std::abs(block.data[i].point), 16777216.0f) << "level " << level.level;
        }
      }
    }
    // The floor key dies once per lock it opens; its tower must not empty on those deaths.
    if (!lockTowers.empty()) {
      // A set counts towers, not locks: two locked floors in one tower give size 1 and pass, while
      // locks in two towers fail.
      EXPECT_EQ(lockTowers.size(), 1U) << "level " << level.level;
      EXPECT_EQ(*lockTowers.begin(), floorKeyTower) << "level " << level.level;
    }
  }
}

TEST_F(ShippedLevels, AreTheGeneratorOutputForTheShippedSeed) {
  // Regenerate with `spire-levels generate --out-dir resources/text` after changing the generator.
  const auto tables = LevelGenerator(LevelGenerator::kShippedSeed).Generate();
  // Compares both tables after writing them the same way, so spacing in the shipped file does not
  // matter, just its content.
  EXPECT_EQ(LevelJson::WriteConfig(tables.levels), LevelJson::WriteConfig(*config_));
  EXPECT_EQ(tables.random, *random_);
}

}  // namespace
}  // namespace spire::levels
