// The scripted runs of the built game: --level with a plan, --autoplay over a range, another
// level table, and the usage errors of the scripted options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using apptest::Lines;
using apptest::Quote;
using apptest::RunResult;

// Level 7: one floor with a weaker enemy (won by its death); level 8: a stronger one.
constexpr const char* kFixtureTable = R"({"listLevelData": [
  {"level": 7, "typeLevel": 0, "pointStart": 5, "listTower": [
    {"listBlock": [{"typeBlock": 0, "data": [{"typeObject": "e_2", "point": 3}]}]}]},
  {"level": 8, "typeLevel": 0, "pointStart": 5, "listTower": [
    {"listBlock": [{"typeBlock": 0, "data": [{"typeObject": "e_2", "point": 9}]}]}]}
]})";

// Runs the game as a separate process for each case and reads its exit code, standard output and
// standard error. SetUp writes one valid and one invalid level table into the game's folder, and
// Fixture gives their quoted paths for the command line.
class ScriptedPlayApp : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "levels.json") << kFixtureTable;
    // Well-formed JSON whose level is a string instead of a number, so it is the table's content
    // that gets refused.
    std::ofstream(dir_ / "broken.json") << "{\"listLevelData\": [ {\"level\": \"seven\"} ]}";
  }
  RunResult Run(const std::string& extra) { return game_.Run(game_.GameArgs(extra)); }
  std::string Fixture(const std::string& name) const { return Quote((dir_ / name).string()); }

  // Must stay declared before dir_, which is bound to a reference obtained from it.
  apptest::GameProcess game_{"spire-play-test"};
  const fs::path& dir_ = game_.dir();
};

struct PlanCase {
  const char* name;
  std::string args;
  const char* result;
  int exitCode;
};

// A loss is a valid outcome and exits with 0 like a win; only a run without a decision exits with
// 3.
TEST_F(ScriptedPlayApp, LevelWithPlanPrintsItsOutcome) {
  // In the fixture table the hero starts with 5 points, which beats the enemy of 3 on level 7 and
  // loses to the one of 9 on level 8. The plan "0.0" without a move kind is accepted as well.
  const std::vector<PlanCase> cases = {
      // Level 5: the food and the weaker enemies first make the hero strong enough for the guard.
      {"shipped win", "--level 5 --plan drag:0.1,drag:0.2,drag:0.0", "won", 0},
      {"shipped loss", "--level 5 --plan drag:0.0", "lost", 0},
      {"fixture win", "--level 7 --plan 0.0 --level-config " + Fixture("levels.json"), "won", 0},
      {"fixture loss", "--level 8 --plan drag:0.0 --level-config " + Fixture("levels.json"), "lost", 0},
      // Shipped level 2 is not in the fixture table: the coming-soon panel, nothing to play.
      {"level not in table", "--level 2 --plan drag:0.0 --level-config " + Fixture("levels.json"), "undecided", 3},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run(c.args);
    // Shows at most the last 3000 characters of the error output: for 5000 the text starts at
    // 2000, for fewer than 3000 at 0.
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // A missing key gives the default and fails the comparison, where a plain look-up could throw
    // or be undefined.
    EXPECT_EQ(lines[0].value("result", ""), c.result) << r.out;
    if (std::string(c.result) != "undecided") {
      // The level must really have been played over time: at 60 frames a second, half a second is
      // 30 frames.
      EXPECT_GT(lines[0].value("seconds", 0.0), 0.5);
      EXPECT_GT(lines[0].value("frames", 0), 30);
    }
  }
}

TEST_F(ScriptedPlayApp, AutoplayWinsARangeWithOneLinePerLevel) {
  const RunResult r = Run("--autoplay --levels 1-4");
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
  auto lines = Lines(r.out);
  // Must hold before the loop below indexes four lines.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].value("level", 0), i + 1);
    EXPECT_EQ(lines[i].value("result", ""), "won") << lines[i].dump();
    // Game seconds and frames agree at 60 frames a second.
    EXPECT_NEAR(lines[i].value("seconds", 0.0) * 60.0, lines[i].value("frames", 0), 3.0) << lines[i].dump();
  }
}

TEST_F(ScriptedPlayApp, TraceEndsThreeSecondsAfterTheOutcome) {
  const RunResult r = Run("--trace --level 7 --autoplay --level-config " + Fixture("levels.json"));
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
  auto lines = Lines(r.out);
  const nlohmann::json* outcome = nullptr;
  // The value -1 means that no win message has been seen; a real time is 0 or more.
  double winAt = -1, last = 0;
  for (const auto& l : lines) {
    // Points into `lines`, which is not changed afterwards, so the pointer stays valid for the
    // checks below.
    if (l.value("kind", "") == "outcome") outcome = &l;
    // Only the first win message sets the time; later ones are ignored through winAt < 0.
    if (l.value("kind", "") == "message" && l.value("type", "") == "OnGameWin" && winAt < 0) winAt = l.value("t", 0.0);
    last = std::max(last, l.value("t", 0.0));
  }
  ASSERT_NE(outcome, nullptr) << r.out.substr(0, 2000);
  EXPECT_EQ(outcome->value("result", ""), "won");
  EXPECT_EQ(outcome->value("level", 0), 7);
  ASSERT_GE(winAt, 0);
  // The outcome must come within 0.05 seconds of the win message, which is 3 frames at 60 a
  // second.
  EXPECT_NEAR(outcome->value("t", 0.0), winAt, 0.05);
  // Three seconds of trace after the win, with 0.1 seconds of slack.
  EXPECT_LE(last, winAt + 3.1);
}

TEST_F(ScriptedPlayApp, SecondsCutsAnUndecidedLevel) {
  // With neither a plan nor autoplay nothing makes a move, so the time limit ends the run with the
  // level still open.
  const RunResult r = Run("--level 5 --seconds 4");
  EXPECT_EQ(r.exitCode, 3);
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0].value("result", ""), "undecided");
  EXPECT_EQ(lines[0].value("note", ""), "the run reached --seconds");
}

// Log lines of a traced run, and its outcome lines.
struct TracedRun {
  std::vector<std::string> logs;
  std::vector<nlohmann::json> outcomes;
  // Counts the log lines that begin with the text; a match further inside a line does not count.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : logs) n += l.rfind(text, 0) == 0;
    return n;
  }
};

// Sorts the traced lines by kind and keeps their order. Lines of other kinds are dropped.
TracedRun Traced(const std::string& out) {
  TracedRun t;
  for (const auto& l : Lines(out)) {
    if (l.value("kind", "") == "log") t.logs.push_back(l.value("text", ""));
    if (l.value("kind", "") == "outcome") t.outcomes.push_back(l);
  }
  return t;
}

TEST_F(ScriptedPlayApp, ThroughThePanelsNextLeadsFromLevelToLevelWithItsAds) {
  struct Case {
    const char* name;
    const char* ads;
  };
  for (const Case c : {Case{"ads shown", ""}, Case{"ads failing to display", "--ads-fail-display"}}) {
    SCOPED_TRACE(c.name);
    // Both cases must start from a fresh save. Progress left by the first would change the coins
    // and unlocked level checked at the end of the second.
    fs::remove_all(dir_ / "data");
    const RunResult r = Run(std::string("--trace --autoplay --levels 3-5 --through-panels ") + c.ads);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    const TracedRun t = Traced(r.out);
    ASSERT_EQ(t.outcomes.size(), 3u) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.outcomes[i].value("level", 0), 3 + i);
      EXPECT_EQ(t.outcomes[i].value("result", ""), "won");
    }
    // Three levels have two steps between them, 3 to 4 and 4 to 5, so Next is pressed twice.
    EXPECT_EQ(t.Count("Scripted play: pressing BtnNext"), 2);
    // Level 3 is the first with interstitials. A shown one starts the cooldown that the next
    // Next waits out; one that failed to display counts nothing, so the next Next tries again.
    const int shows = c.ads[0] ? 2 : 1;
    // An empty `ads` string has the terminator as its first character, so 1 show is expected; with
    // the failing option both presses try, which makes 2.
    EXPECT_EQ(t.Count("Show Interstitial win_to_next"), shows);
    EXPECT_EQ(t.Count("Interstitial dismissed"), c.ads[0] ? 0 : 1);
    EXPECT_EQ(t.Count("Interstitial failed to display"), c.ads[0] ? shows : 0);
    // The panels paid and unlocked as in play.
    const nlohmann::json saved = nlohmann::json::parse(apptest::ReadFile(dir_ / "data" / "data.dat"));
    // Winning levels 3, 4 and 5 leaves level 6 unlocked. The saved values are the same whether the
    // ads were shown or failed.
    EXPECT_EQ(saved.value("maxLevelUnlock", 0), 6);
    EXPECT_EQ(saved.value("coin", 0), 300);
  }
}

TEST_F(ScriptedPlayApp, ThroughThePanelsALossIsReplayedFromTheLosePanel) {
  const RunResult r = Run("--trace --level 5 --plan drag:0.0 --through-panels");
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
  const TracedRun t = Traced(r.out);
  ASSERT_EQ(t.outcomes.size(), 3u);  // played, then replayed twice
  for (const auto& o : t.outcomes) {
    EXPECT_EQ(o.value("level", 0), 5);
    EXPECT_EQ(o.value("result", ""), "lost");
  }
  // Three lost outcomes need two replays, as the first play is started by the command line.
  EXPECT_EQ(t.Count("Scripted play: pressing BtnReplay"), 2);
}

TEST_F(ScriptedPlayApp, HelpTellsWhatAScriptedRunBypassesAndWhichButtonsTheBotPresses) {
  // Calls the process directly, without the arguments that GameArgs adds for a normal run.
  const RunResult r = game_.Run("--help");
  ASSERT_EQ(r.exitCode, 0);
  for (const char* text : {"past the win panel, its Next and their ads", "into the real data folder unless --data-dir",
                           "--through-panels", "BtnNext", "BtnContinue", "BtnReplay"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(ScriptedPlayApp, BadScriptedOptionsAreUsageErrors) {
  // Each pair holds the arguments and a piece of text the error output must contain, which ties
  // the refusal to its cause. Among them are a malformed move, options that exclude or need each
  // other, a reversed range, level 0 and two bad table files.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--level 5 --plan drag:0.x", "--plan"},
      {"--level 5 --plan jump:0.1", "unknown move kind"},
      {"--level 5 --plan drag:0.1 --autoplay", "either --plan or --autoplay"},
      {"--plan drag:0.1", "needs --level"},
      {"--through-panels", "needs --level"},
      {"--levels 1-3", "--autoplay"},
      {"--levels 4-2 --autoplay", "--levels"},
      {"--level 0", "--level"},
      {"--level 3 --level-config " + Fixture("missing.json"), "cannot read"},
      {"--level 3 --level-config " + Fixture("broken.json"), "is not a level table"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const RunResult r = Run(args);
    // Usage errors have their own exit code, distinct from the 3 of an undecided run.
    EXPECT_EQ(r.exitCode, 2);
    // Results go to standard output, so a refused run must leave it empty and explain itself on
    // standard error.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

}  // namespace
