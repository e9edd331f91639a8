#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelRecords.h"
#include "game/rules/RuleState.h"

namespace game {
class RuleModel;
}  // namespace game

namespace spire::levels {

// The solver searches the game's own rules.
using game::LevelData;
using game::Move;
using game::RuleModel;

struct SolveResult {
  bool winnable = false;
  std::vector<Move> plan;                          // shortest winning sequence (when winnable)
  std::optional<std::vector<Move>> losingPlan;     // shortest sequence whose last move kills the hero
  std::optional<std::vector<Move>> deadEndPlan;    // shortest sequence after which nothing can end the level
  std::size_t states = 0;                          // distinct positions explored
  std::string error;                               // set when the level data cannot be played
};

// Explores every choice of the player (breadth first, each position once).
class LevelSolver {
 public:
  static SolveResult Solve(const LevelData& level);
  static SolveResult Solve(const RuleModel& model);
};

}  // namespace spire::levels
