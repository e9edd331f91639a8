// spire-levels: solves and generates the level tables.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/levels/LevelGenerator.h"
#include "tools/levels/LevelJson.h"
#include "tools/levels/LevelSolver.h"

namespace fs = std::filesystem;
using namespace spire::levels;

namespace {

// Ends inside an open parenthesis: PrintUsage appends the seed and closes it, which keeps the
// printed default equal to the one Generate uses.
constexpr const char* kUsage =
    "usage:\n"
    "  spire-levels solve FILE N          solve level N of a Level_Config file\n"
    "  spire-levels solve-all FILE        one line per level; exit 1 if any level cannot be won\n"
    "  spire-levels generate [--seed S] [--out-dir DIR]\n"
    "                                     write Level_Config.json and LevelRandomConfig.json\n"
    "                                     (default seed " ;

void PrintUsage(std::ostream& out) {
  out << kUsage << LevelGenerator::kShippedSeed << ", default DIR .)\n"
      << "  spire-levels --help\n"
      << "Moves are written T.F: tower index . floor index, as in the level data.\n";
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as stored, with no line-ending translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A stream that failed to open stays failed through the write, so this one test also covers
  // opening.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Builds the one-line summary for solve-all. An error replaces everything else, because the other
// fields then hold only their defaults.
std::string Describe(const SolveResult& r) {
  if (!r.error.empty()) return "invalid: " + r.error;
  std::string s = r.winnable ? "won in " + std::to_string(r.plan.size()) + ": " + Move::JoinPlan(r.plan)
                             : std::string("cannot be won");
  s += r.losingPlan ? " | losing: " + Move::JoinPlan(*r.losingPlan) : " | losing: none";
  if (r.deadEndPlan) s += " | dead end: " + Move::JoinPlan(*r.deadEndPlan);
  s += " | states " + std::to_string(r.states);
  return s;
}

// Looks only at the numbers present in the file, without the cycle for later levels that
// LevelTable applies. The pointer refers into config, so config must outlive it.
const LevelData* FindLevel(const LevelConfig& config, int n) {
  for (const auto& l : config.listLevelData) {
    if (l.level == n) return &l;
  }
  return nullptr;
}

// Returns 0 when the level can be won, 1 when it cannot, and 2 when it is absent or invalid. Text
// that is not a number makes stoi throw, which main also turns into 2.
int Solve(const std::string& file, const std::string& levelText) {
  const LevelConfig config = LevelJson::ParseConfig(ReadFile(file));
  const int n = std::stoi(levelText);
  const LevelData* level = FindLevel(config, n);
  if (!level) {
    std::cerr << "no level " << n << " in " << file << "\n";
    return 2;
  }
  const SolveResult r = LevelSolver::Solve(*level);
  if (!r.error.empty()) {
    std::cout << "level " << n << ": invalid: " << r.error << "\n";
    return 2;
  }
  std::cout << "level " << n << ": " << (r.winnable ? "won" : "lost") << "\n";
  std::cout << "plan: " << (r.winnable ? Move::JoinPlan(r.plan) : "-") << "\n";
  std::cout << "losing: " << (r.losingPlan ? Move::JoinPlan(*r.losingPlan) : "none") << "\n";
  if (r.deadEndPlan) std::cout << "dead end: " << Move::JoinPlan(*r.deadEndPlan) << "\n";
  std::cout << "states: " << r.states << "\n";
  return r.winnable ? 0 : 1;
}

int SolveAll(const std::string& file) {
  const LevelConfig config = LevelJson::ParseConfig(ReadFile(file));
  // Started after parsing, so the reported time covers solving and printing but not reading the
  // file.
  const auto start = std::chrono::steady_clock::now();
  int bad = 0;
  for (const auto& level : config.listLevelData) {
    const SolveResult r = LevelSolver::Solve(level);
    // An invalid level has winnable false as well, so it counts here and makes the exit status 1.
    if (!r.winnable) ++bad;
    std::cout << "level " << level.level << ": " << Describe(r) << "\n";
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::cout << config.listLevelData.size() << " levels, " << bad << " cannot be won, " << ms << " ms\n";
  return bad == 0 ? 0 : 1;
}

// Parses the options, builds both tables in memory and only then touches the disk, so a bad option
// or a failed generation leaves no files behind.
int Generate(int argc, char** argv) {
  std::uint64_t seed = LevelGenerator::kShippedSeed;
  fs::path outDir = ".";
  // Arguments 0 and 1 are the program and the command name.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option needs a following value, which ++i consumes. A trailing "--seed" fails the i + 1 <
    // argc test and ends in the usage branch.
    if (arg == "--seed" && i + 1 < argc) {
      seed = std::stoull(argv[++i]);
    } else if (arg == "--out-dir" && i + 1 < argc) {
      outDir = argv[++i];
    } else {
      PrintUsage(std::cerr);
      return 2;
    }
  }
  const GeneratedTables tables = LevelGenerator(seed).Generate();
  // Creates missing parent directories too and accepts one that already exists; WriteFile itself
  // creates none.
  fs::create_directories(outDir);
  WriteFile(outDir / "Level_Config.json", LevelJson::WriteConfig(tables.levels));
  WriteFile(outDir / "LevelRandomConfig.json", LevelJson::WriteRandom(tables.random));
  std::cout << "seed " << seed << ": wrote " << tables.levels.listLevelData.size() << " levels to "
            << (outDir / "Level_Config.json").string() << " and " << tables.random.config.size()
            << " cycle entries to " << (outDir / "LevelRandomConfig.json").string() << "\n";
  return 0;
}

}  // namespace

// Picks the command and turns exceptions into a message and status 2, so status 1 is left to mean
// that a level cannot be won.
int main(int argc, char** argv) {
  try {
    // Without arguments cmd is empty, matches no command and falls through to the usage text.
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
      PrintUsage(std::cout);
      return 0;
    }
    // The argument count must match exactly; otherwise usage goes to the error stream. Only
    // generate checks its own arguments.
    if (cmd == "solve" && argc == 4) return Solve(argv[2], argv[3]);
    if (cmd == "solve-all" && argc == 3) return SolveAll(argv[2]);
    if (cmd == "generate") return Generate(argc, argv);
    PrintUsage(std::cerr);
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "spire-levels: " << e.what() << "\n";
    return 2;
  }
}
