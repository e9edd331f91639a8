#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One player choice: send the hero to floor `floor` of tower `tower`, both indexed
// as in the level data (listTower[tower].listBlock[floor]). Written "T.F".
struct Move {
  int tower = 0;
  int floor = 0;

  bool operator==(const Move&) const = default;
  std::string ToString() const;
  static std::optional<Move> Parse(std::string_view text);
  // "0.1 0.0 1.2"; empty text for an empty plan.
  static std::string JoinPlan(const std::vector<Move>& plan);
};

}  // namespace game
