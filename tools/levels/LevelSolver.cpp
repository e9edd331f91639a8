#include "tools/levels/LevelSolver.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "tools/levels/RuleModel.h"

namespace spire::levels {
namespace {

struct Node {
  RuleState state;
  int parent = -1;
  Move move;
};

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
  std::vector<Node> nodes;
  std::unordered_map<RuleState, int, RuleStateHash> seen;
  std::deque<int> queue;

  nodes.push_back(Node{model.Initial(), -1, {}});
  seen.emplace(nodes[0].state, 0);
  queue.push_back(0);

  while (!queue.empty()) {
    const int index = queue.front();
    queue.pop_front();
    const RuleState state = nodes[index].state;
    const auto moves = model.Moves(state);
    if (moves.empty() && !result.deadEndPlan) result.deadEndPlan = PathTo(nodes, index);
    for (const Move& m : moves) {
      const auto step = model.Apply(state, m);
      switch (step.outcome) {
        case RuleModel::Outcome::Won:
          if (!result.winnable) {
            result.winnable = true;
            result.plan = PathTo(nodes, index, m);
          }
          break;
        case RuleModel::Outcome::Lost:
          if (!result.losingPlan) result.losingPlan = PathTo(nodes, index, m);
          break;
        case RuleModel::Outcome::Stuck:
          if (!result.deadEndPlan) result.deadEndPlan = PathTo(nodes, index, m);
          break;
        case RuleModel::Outcome::Continue: {
          const auto [it, inserted] = seen.emplace(step.state, static_cast<int>(nodes.size()));
          if (inserted) {
            nodes.push_back(Node{step.state, index, m});
            queue.push_back(it->second);
          }
          break;
        }
      }
    }
  }
  result.states = nodes.size();
  return result;
}

}  // namespace spire::levels
