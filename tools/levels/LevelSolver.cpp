/*
 * Solves a level by breadth-first search over the states of the rule model. Run expands queued
 * positions, follows each move to its outcome and keeps the first winning, losing and stuck
 * sequences it meets. Nodes name their parent by index, so PathTo can walk back and rebuild the
 * moves. Solve runs the search twice, because the power worth keeping differs between looking for
 * a win and looking for a loss.
 */
#include "tools/levels/LevelSolver.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "game/rules/RuleModel.h"

namespace spire::levels {
namespace {

using game::RuleState;
using game::RuleStateHash;

struct Node {
  RuleState state;
  int parent = -1;
  Move move;
};

// The path is collected backwards, so the final move goes in first. The root, with parent -1, ends
// the walk and adds no move.
std::vector<Move> PathTo(const std::vector<Node>& nodes, int index, const Move& last) {
  std::vector<Move> path{last};
  for (int i = index; nodes[i].parent >= 0; i = nodes[i].parent) path.push_back(nodes[i].move);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<Move> PathTo(const std::vector<Node>& nodes, int index) {
  std::vector<Move> path;
  for (int i = index; nodes[i].parent >= 0; i = nodes[i].parent) path.push_back(nodes[i].move);
  std::reverse(path.begin(), path.end());
  return path;
}

// Positions that differ only in the hero's power: any choice that survives with less
// power survives with more and ends at least as strong (every rule is monotone in the
// power), so the win search keeps the strongest and the loss search the weakest.
enum class Keep { Strongest, Weakest };

struct Search {
  std::optional<std::vector<Move>> plan;
  std::optional<std::vector<Move>> losing;
  std::optional<std::vector<Move>> deadEnd;
  std::size_t states = 0;
};

RuleState WithoutPower(RuleState s) {
  s.power = 0;
  return s;
}

// Strict on purpose: reaching a position again with equal power is no improvement, so loops of
// moves die out.
bool Better(Keep keep, std::int32_t candidate, std::int32_t best) {
  return keep == Keep::Strongest ? candidate > best : candidate < best;
}

Search Run(const RuleModel& model, Keep keep, bool stopAtLoss) {
  Search out;
  std::vector<Node> nodes;
  std::unordered_map<RuleState, std::int32_t, RuleStateHash> best;
  std::deque<int> queue;

  nodes.push_back(Node{model.Initial(), -1, {}});
  best.emplace(WithoutPower(nodes[0].state), nodes[0].state.power);
  queue.push_back(0);

  while (!queue.empty()) {
    const int index = queue.front();
    queue.pop_front();
    // A copy, since push_back below may reallocate nodes.
    const RuleState state = nodes[index].state;
    // If a position is queued with power 5 and reached again with 8 before its turn, the strongest
    // search skips the 5 here and expands only the 8.
    if (Better(keep, best[WithoutPower(state)], state.power)) continue;  // superseded meanwhile
    ++out.states;
    const auto moves = model.Moves(state);
    if (moves.empty() && !out.deadEnd) out.deadEnd = PathTo(nodes, index);
    for (const Move& m : moves) {
      const auto step = model.Apply(state, m);
      switch (step.outcome) {
        case RuleModel::Outcome::Won:
          if (!out.plan) out.plan = PathTo(nodes, index, m);
          break;
        case RuleModel::Outcome::Lost:
          if (!out.losing) out.losing = PathTo(nodes, index, m);
          if (stopAtLoss) return out;
          break;
        case RuleModel::Outcome::Stuck:
          if (!out.deadEnd) out.deadEnd = PathTo(nodes, index, m);
          break;
        case RuleModel::Outcome::Continue: {
          const auto [it, inserted] = best.emplace(WithoutPower(step.state), step.state.power);
          if (!inserted) {
            // This break leaves only the switch; the next move is still tried.
            if (!Better(keep, step.state.power, it->second)) break;
            it->second = step.state.power;
          }
          // An improved position gets a new node, so the parent links of older nodes still
          // describe their own paths.
          nodes.push_back(Node{step.state, index, m});
          queue.push_back(static_cast<int>(nodes.size()) - 1);
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelData& level) {
  try {
    const RuleModel model(level);
    return Solve(model);
  } catch (const std::invalid_argument& e) {
    SolveResult r;
    r.error = e.what();
    return r;
  }
}

SolveResult LevelSolver::Solve(const RuleModel& model) {
  SolveResult result;
  const Search win = Run(model, Keep::Strongest, false);
  result.winnable = win.plan.has_value();
  if (win.plan) result.plan = *win.plan;
  result.deadEndPlan = win.deadEnd;
  result.states = win.states;
  // Only the losing path is wanted here, so this run may stop at the first loss.
  result.losingPlan = Run(model, Keep::Weakest, true).losing;
  return result;
}

}  // namespace spire::levels
