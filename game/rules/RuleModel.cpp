/*
 * Plays one level as steps from state to state. The constructor flattens the towers into floor and
 * object lists whose positions serve as ids; Initial makes the starting state, Moves lists the
 * floors on offer, and Apply plays one visit on a copy of the state. The model itself stays
 * unchanged after construction, so a search can branch from any state.
 */
#include "game/rules/RuleModel.h"

#include <stdexcept>

#include "game/rules/ObjectKind.h"

namespace game {
namespace {

// The shifted one must be 64 bits wide, as floor ids go up to 63.
std::uint64_t FloorBit(int floorId) { return std::uint64_t{1} << floorId; }

std::string Where(const LevelData& level, int tower, int floor) {
  return "level " + std::to_string(level.level) + " tower " + std::to_string(tower) + " floor " +
         std::to_string(floor);
}

}  // namespace

// Ids follow reading order: towers, then floors, then objects. With towers of 2 and 3 floors,
// towerFirstFloor_ is {0, 2}, and floor 1 of tower 1 gets id 3.
RuleModel::RuleModel(const LevelData& level) : level_(level) {
  bool hasGoal = false;
  for (int t = 0; t < static_cast<int>(level.listTower.size()); ++t) {
    towerFirstFloor_.push_back(static_cast<int>(floors_.size()));
    const auto& blocks = level.listTower[t].listBlock;
    for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
      const Block& block = blocks[b];
      if (floors_.size() >= kMaxFloors) throw std::invalid_argument(Where(level, t, b) + ": too many floors");
      if (block.data.size() > kMaxObjectsPerFloor) {
        throw std::invalid_argument(Where(level, t, b) + ": more than 4 objects");
      }
      Floor floor;
      floor.tower = t;
      floor.index = b;
      floor.locked = block.typeBlock == Block::TYPE_LOCKED;
      const int floorId = static_cast<int>(floors_.size());
      for (int i = 0; i < static_cast<int>(block.data.size()); ++i) {
        const auto kind = ObjectKind::FromKey(block.data[i].typeObject);
        if (!kind) {
          throw std::invalid_argument(Where(level, t, b) + ": unknown object kind \"" + block.data[i].typeObject +
                                      "\"");
        }
        if (objects_.size() >= kMaxObjects) throw std::invalid_argument(Where(level, t, b) + ": too many objects");
        Object o;
        o.kind = *kind;
        o.rule = EncounterOutcome::RuleOf(*kind);
        o.point = block.data[i].point;
        o.floor = floorId;
        o.index = i;
        // The last object of a floor stands on the floor's final slot.
        o.final = i + 1 == static_cast<int>(block.data.size());
        const int id = static_cast<int>(objects_.size());
        if (o.rule == EncounterRule::Teleport) teleports_.push_back(id);
        if (o.rule == EncounterRule::CagedTarget) hasCagedTarget_ = true;
        if (o.rule == EncounterRule::Enemy || o.rule == EncounterRule::Target || o.rule == EncounterRule::CagedTarget) hasGoal = true;
        objects_.push_back(o);
        floor.objects.push_back(id);
      }
      floors_.push_back(std::move(floor));
    }
  }
  if (!hasGoal) {
    throw std::invalid_argument("level " + std::to_string(level.level) + ": neither a target nor an enemy");
  }
}

RuleState RuleModel::Initial() const {
  RuleState s;
  for (int id = 0; id < static_cast<int>(objects_.size()); ++id) s.SetAlive(id, true);
  s.power = level_.pointStart;
  return s;
}

int RuleModel::FloorId(int tower, int floor) const {
  if (tower < 0 || tower >= TowerCount() || floor < 0) return -1;
  if (floor >= static_cast<int>(level_.listTower[tower].listBlock.size())) return -1;
  return towerFirstFloor_[tower] + floor;
}

bool RuleModel::FloorEmpty(const RuleState& s, int floorId) const {
  for (int id : floors_[floorId].objects) {
    if (s.IsAlive(id)) return false;
  }
  return true;
}

bool RuleModel::TowerEmpty(const RuleState& s, int tower) const {
  for (int id = 0; id < static_cast<int>(objects_.size()); ++id) {
    if (s.IsAlive(id) && floors_[objects_[id].floor].tower == tower) return false;
  }
  return true;
}

bool RuleModel::LockedFloorLeft(const RuleState& s) const {
  for (int f = 0; f < static_cast<int>(floors_.size()); ++f) {
    if (floors_[f].locked && !s.FloorGone(f)) return true;
  }
  return false;
}

bool RuleModel::AnyEnemyAlive(const RuleState& s) const {
  for (int id = 0; id < static_cast<int>(objects_.size()); ++id) {
    if (objects_[id].rule == EncounterRule::Enemy && s.IsAlive(id)) return true;
  }
  return false;
}

// The flag is set here but not cleared, so one flag can gather captures over a whole visit.
void RuleModel::CaptureIfEmpty(RuleState& s, int tower, bool& capturedNow) const {
  // The last tower is never captured: there is nothing to scroll to.
  if (tower + 1 < TowerCount() && TowerEmpty(s, tower)) {
    ++s.capturedTowers;
    capturedNow = true;
    // Its floors are out of play now; forgetting which of them had been left keeps
    // positions that only differ in that equal. Its locked floors stay as they are: the
    // hidden tower keeps them, and a floor key still flies to one that was never removed.
    const int first = towerFirstFloor_[tower];
    const int count = static_cast<int>(level_.listTower[tower].listBlock.size());
    for (int b = 0; b < count; ++b)
      if (!floors_[first + b].locked) s.floorsGone |= FloorBit(first + b);
  }
}

// The win test comes first, so a winning death returns without capturing the tower. It runs
// whatever kind of object died, not just for enemies.
bool RuleModel::Kill(RuleState& s, int id, bool& capturedNow) const {
  s.SetAlive(id, false);
  // Every death but a teleport's is reported to the level, which wins kind 0 once no
  // enemy is left; the tower hears of it afterwards.
  if (level_.typeLevel == 0 && !AnyEnemyAlive(s)) return true;
  CaptureIfEmpty(s, floors_[objects_[id].floor].tower, capturedNow);
  return false;
}

std::vector<Move> RuleModel::Moves(const RuleState& s) const {
  std::vector<Move> moves;
  // Towers are captured from left to right, so the count doubles as the index of the tower in
  // view.
  const int tower = s.capturedTowers;
  if (tower >= TowerCount()) return moves;
  const int count = static_cast<int>(level_.listTower[tower].listBlock.size());
  for (int b = 0; b < count; ++b) {
    const int id = towerFirstFloor_[tower] + b;
    if (s.FloorGone(id) || id == s.heroFloor) continue;
    if (floors_[id].locked && !s.floorsOpen) continue;
    moves.push_back(Move{tower, b});
  }
  return moves;
}

// Walks the hero along the floor, one live object per turn of the loop, until a rule or the
// floor's end stops it: power 10 meeting an enemy of 4 and then a factor of 2 goes to 14 and then
// 28. Beyond the floor's existence the move is not checked, so a locked or removed floor would be
// entered too.
RuleModel::StepResult RuleModel::Apply(const RuleState& in, const Move& move, std::vector<int>* met) const {
  int f = FloorId(move.tower, move.floor);
  if (f < 0) throw std::invalid_argument("no floor " + move.ToString());
  RuleState s = in;
  // Leaving an emptied enemy floor removes it (and grows the hero's tower).
  if (s.heroFloor >= 0 && FloorEmpty(s, s.heroFloor)) s.floorsGone |= FloorBit(s.heroFloor);
  // Overwrites the floor being left, so its removal has to come first.
  s.heroFloor = static_cast<std::int8_t>(f);

  bool captured = false;
  // After a capture the hero stands on none of the listed floors. The -1 keeps Moves from holding
  // back a floor as occupied and the next Apply from removing one on leaving.
  auto settle = [&](Outcome o) {
    if (o == Outcome::Continue && captured) s.heroFloor = -1;
    return StepResult{s, o};
  };

  int pos = -1;
  for (;;) {
    // Comes before the search below, so that a floor whose last slot was emptied earlier by a
    // teleport ends the visit normally instead of as Stuck.
    if (FloorEmpty(s, f)) return settle(Outcome::Continue);
    int next = -1;
    for (int id : floors_[f].objects) {
      // The hero walks forward only: after arriving by teleport at slot 2, it does not meet live
      // objects in slots 0 and 1.
      if (objects_[id].index > pos && s.IsAlive(id) && !s.IsInert(id)) {
        next = id;
        break;
      }
    }
    if (next < 0) return settle(Outcome::Stuck);  // runs on past the floor's end
    const Object& o = objects_[next];
    if (met) met->push_back(next);

    switch (o.rule) {
      case EncounterRule::Enemy:
      case EncounterRule::Add:
      case EncounterRule::Multiply: {
        const EncounterOutcome r = EncounterOutcome::Calculate(o.rule, s.power, o.point);
        if (!r.heroWins) {
          s.power = 0;
          return {s, Outcome::Lost};
        }
        s.power = r.power;
        if (Kill(s, next, captured)) return {s, Outcome::Won};
        break;
      }
      case EncounterRule::Target:
        return {s, Outcome::Won};
      case EncounterRule::CagedTarget:
        if (s.hasKey) return {s, Outcome::Won};
        // The target stays alive, so its floor is not removed when the hero leaves and can be
        // chosen again once the key is held.
        return settle(Outcome::Continue);  // waits here for the key
      case EncounterRule::CageKey:
        s.hasKey = true;
        if (hasCagedTarget_) {
          if (Kill(s, next, captured)) return {s, Outcome::Won};
        } else {
          s.SetInert(next);
        }
        break;
      case EncounterRule::FloorKey:
        // One key opens all locked floors, so a second one finds them open and turns inert.
        if (LockedFloorLeft(s) && !s.floorsOpen) {
          s.floorsOpen = true;
          if (Kill(s, next, captured)) return {s, Outcome::Won};
        } else {
          s.SetInert(next);
        }
        break;
      case EncounterRule::Teleport: {
        int dest = -1;
        std::vector<int> dying;
        // The last live match wins: with teleports 3, 7 and 12, touching 7 leads to 12, and
        // touching 12 leads to 7.
        for (int id : teleports_) {
          if (id != next && s.IsAlive(id)) {
            dest = id;
            dying.push_back(id);
          }
        }
        if (dest < 0) return {s, Outcome::Stuck};
        dying.push_back(next);
        const int destFloor = objects_[dest].floor;
        s.heroFloor = static_cast<std::int8_t>(destFloor);
        // Deaths are marked one by one, so a tower holding two of these teleports becomes empty at
        // the second and is counted as captured once. Kill is not used, as it would also test for
        // a win.
        for (int id : dying) {
          s.SetAlive(id, false);
          const int fl = objects_[id].floor;
          // The hero's own floor stays until the hero leaves it.
          if (FloorEmpty(s, fl) && fl != destFloor) s.floorsGone |= FloorBit(fl);
          CaptureIfEmpty(s, floors_[fl].tower, captured);
        }
        f = destFloor;
        pos = objects_[dest].index;
        if (objects_[dest].final) return settle(Outcome::Continue);
        // Skips the lines after the switch, which would go by the slot of the teleport just left
        // rather than the one arrived at.
        continue;
      }
    }
    if (o.final) return settle(Outcome::Continue);
    pos = o.index;
  }
}

}  // namespace game
