#pragma once
// The rule model's search space: the positions of a level and the moves between them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Everything that decides the rest of a level once the hero stands still and may move.
struct RuleState {
  std::array<std::uint64_t, 2> alive{};  // object ids still in play
  std::array<std::uint64_t, 2> inert{};  // keys that were touched but stay on their floor
  std::uint64_t floorsGone = 0;          // emptied floors that disappeared
  std::int32_t power = 0;
  std::int8_t heroFloor = -1;            // floor id, -1 = a floor of the hero's own tower
  std::int8_t capturedTowers = 0;        // towers taken so far = index of the tower in view
  bool hasKey = false;                   // cage key carried
  bool floorsOpen = false;               // a floor key has opened the locked floors

  bool operator==(const RuleState&) const = default;

  bool IsAlive(int id) const { return (alive[id >> 6] >> (id & 63)) & 1U; }
  bool IsInert(int id) const { return (inert[id >> 6] >> (id & 63)) & 1U; }
  void SetAlive(int id, bool on);
  void SetInert(int id);
  bool FloorGone(int floorId) const { return (floorsGone >> floorId) & 1U; }
};

struct RuleStateHash {
  std::size_t operator()(const RuleState& s) const;
};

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
