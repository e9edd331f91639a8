#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/EncounterOutcome.h"
#include "game/rules/LevelRecords.h"
#include "game/rules/RuleState.h"

namespace game {

// The game's rules for one level, without the engine: which floors the player may
// send the hero to, and what a visit does to the hero and the level.
//
// Readings where the game's description leaves room; the game plays by the same rules
// (EncounterOutcome), and the game's tests play levels against this model:
//  - The rule of each kind is EncounterOutcome::RuleOf (ob_1 is struck, ob_2 also powers
//    up, which only changes animations; ob_3 snaps first).
//  - Only floors of the tower in view can be chosen: tower k is in view once k towers
//    have been captured. The hero's own floors hold nothing and are never offered.
//    The floor the hero stands on cannot be chosen again until it has left it.
//  - Key opening, key death, teleport deaths and tower capture happen at the moment
//    of the touch/death (the game spreads them over 1-3 s; a bot waits ~3 s after a
//    key or teleport before the next move). After a capture the hero stands on the
//    new hero tower.
//  - A win ends the level at once: the death of the last enemy in a kind-0 level and
//    any target reached (tg_3 only with the cage key). Death ends it as a loss.
//  - Dead ends ("stuck"): touching a lone teleport (nothing moves the hero again), a
//    hero running on with only passed-through keys ahead, and a teleport arrival
//    whose floor empties while the hero stands on it (the floor is removed with it).
//  - With three or more teleports the hero ends at the last other teleport in level
//    order and all of them die. A key that finds nothing to open (no caged target, or
//    no locked floor left standing) stays on its floor, the hero walks through it from
//    then on, and its tower can never be captured.
class RuleModel {
 public:
  static constexpr int kMaxObjects = 128;
  static constexpr int kMaxFloors = 64;
  static constexpr int kMaxObjectsPerFloor = 4;

  enum class Outcome { Continue, Won, Lost, Stuck };

  struct Object {
    KeyValueObject kind = KeyValueObject::e_0;
    EncounterRule rule = EncounterRule::Enemy;
    float point = 0.0f;
    int floor = 0;  // floor id
    int index = 0;  // position in the floor's data
    bool final = false;
  };
  struct Floor {
    int tower = 0;
    int index = 0;
    bool locked = false;
    std::vector<int> objects;  // object ids in walking order
  };
  struct StepResult {
    RuleState state;
    Outcome outcome = Outcome::Continue;
  };

  // Throws std::invalid_argument for level data the game cannot build.
  explicit RuleModel(const LevelData& level);

  RuleState Initial() const;
  std::vector<Move> Moves(const RuleState& state) const;
  // Sends the hero to the floor of `move` (which must be one of Moves(state)) and
  // runs the visit until the hero stands still or the level ends. `met` receives the
  // ids of the objects met, in order.
  StepResult Apply(const RuleState& state, const Move& move, std::vector<int>* met = nullptr) const;

  const LevelData& Level() const { return level_; }
  const std::vector<Object>& Objects() const { return objects_; }
  const std::vector<Floor>& Floors() const { return floors_; }
  int FloorId(int tower, int floor) const;  // -1 when there is no such floor
  int TowerCount() const { return static_cast<int>(towerFirstFloor_.size()); }

 private:
  bool FloorEmpty(const RuleState& s, int floorId) const;
  bool TowerEmpty(const RuleState& s, int tower) const;
  bool AnyEnemyAlive(const RuleState& s) const;
  // A locked floor still stands (one reached by teleport, emptied and left, is removed).
  bool LockedFloorLeft(const RuleState& s) const;
  // Removes a beaten or used object; true when that wins a kind-0 level.
  bool Kill(RuleState& s, int id, bool& capturedNow) const;
  void CaptureIfEmpty(RuleState& s, int tower, bool& capturedNow) const;

  LevelData level_;
  std::vector<Object> objects_;
  std::vector<Floor> floors_;
  std::vector<int> towerFirstFloor_;
  std::vector<int> teleports_;
  bool hasCagedTarget_ = false;
};

}  // namespace game
