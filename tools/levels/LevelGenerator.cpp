/*
 * Makes level tables by drawing random candidates and throwing away those that fail. In each
 * attempt MakePlan lays out kinds and locks without numbers, Realise finds a winning route and
 * sets numbers along it, and Acceptable puts the result to the solver. A failed stage makes
 * GenerateLevel start again with a newly mixed seed. The stages share one random stream, so
 * adding, removing or reordering a draw changes the tables for the same seed.
 */
#include "tools/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "game/rules/EncounterOutcome.h"
#include "game/rules/ObjectKind.h"
#include "game/rules/RuleModel.h"
#include "tools/levels/LevelSolver.h"
#include "tools/levels/SeededRandom.h"

namespace spire::levels {
namespace {

using game::Block;
using game::EncounterOutcome;
using game::EncounterRule;
using game::ObjectData;
using game::ObjectKind;
using game::RuleState;
using game::Tower;
using K = game::KeyValueObject;
constexpr int kEmpty = -1;
constexpr int kAttempts = 400;

int V(K k) { return static_cast<int>(k); }

// kinds[tower][floor][slot]; kEmpty marks a slot still to fill.
using Skeleton = std::vector<std::vector<std::vector<int>>>;

struct Plan {
  int typeLevel = 1;
  int target = -1;  // kind, or -1 for none
  Skeleton kinds;
  std::vector<std::vector<bool>> locked;
};

ObjectData Obj(K kind, float point) { return ObjectData{ObjectKind::KeyOf(kind), point}; }

Block Floor(std::vector<ObjectData> data, int typeBlock = 0) { return Block{typeBlock, std::move(data)}; }

// Level 20 gets one or two towers with equal chance, level 30 gets two, and level 170 gets five
// with chance 0.6 and otherwise four.
int TowerCountFor(int n, SeededRandom& rng) {
  if (n < 12) return 1;
  if (n < 25) return n >= 16 && rng.Chance(0.5) ? 2 : 1;
  if (n < 45) return 2;
  if (n < 70) return rng.Chance(0.5) ? 3 : 2;
  if (n < 100) return 3;
  if (n < 130) return rng.Chance(0.5) ? 4 : 3;
  if (n < 160) return 4;
  return rng.Chance(0.6) ? 5 : 4;
}

// Integer division adds a floor every 40 levels: level 100 has base 2 + 96 / 40 = 4 and so 4 or 5
// floors, while level 200 has base 6 and the clamp turns a possible 7 back into 6.
int FloorCountFor(int n, SeededRandom& rng) {
  if (n < 12) return rng.Int(2, 3);
  const int base = 2 + (n - 4) / 40;
  return std::clamp(base + rng.Int(0, 1), 2, LevelGenerator::kMaxFloorsPerTower);
}

int ObjectCountFor(int n, SeededRandom& rng) {
  const int lo = n < 40 ? 1 : 2;
  const int hi = n < 10 ? 2 : (n < 30 ? 3 : 4);
  return rng.Int(lo, hi);
}

struct FloorRef {
  int tower;
  int floor;
};

// Floors come out in tower order and then floor order, so a random pick from the list is
// repeatable for a given seed.
std::vector<FloorRef> FloorsWhere(const Plan& p, const std::function<bool(int, int)>& ok) {
  std::vector<FloorRef> out;
  for (int t = 0; t < static_cast<int>(p.kinds.size()); ++t) {
    for (int f = 0; f < static_cast<int>(p.kinds[t].size()); ++f) {
      if (ok(t, f)) out.push_back({t, f});
    }
  }
  return out;
}

// Depends on the numeric order of the kinds: everything from ob_4 upwards counts as special.
bool IsSpecial(int kind) { return kind >= V(K::ob_4); }  // teleports, keys, targets

bool FloorHasSpecial(const std::vector<int>& slots) {
  return std::any_of(slots.begin(), slots.end(), [](int k) { return k != kEmpty && IsSpecial(k); });
}

// Gives -1 when no slot from minIndex on is free. Calls that only test for room go through the
// random pick too, so they take part in the random sequence, and a following call may choose a
// different slot.
int FreeSlot(const std::vector<int>& slots, SeededRandom& rng, int minIndex = 0) {
  std::vector<int> free;
  for (int i = minIndex; i < static_cast<int>(slots.size()); ++i) {
    if (slots[i] == kEmpty) free.push_back(i);
  }
  return free.empty() ? -1 : rng.Pick(free);
}

// Lays out towers, floors and the special objects; returns nothing when this attempt
// cannot hold them.
std::optional<Plan> MakePlan(int n, SeededRandom& rng) {
  Plan p;
  // The order of these tests matters, because a level can match several. Level 30 takes the first
  // branch, level 33 takes the second although 33 % 4 is 1, and level 25 reaches the third.
  if (n % 10 == 0) {
    p.typeLevel = 4;
    const std::vector<int> targets{V(K::tg_0), V(K::tg_1), V(K::tg_2), V(K::tg_3)};
    p.target = n >= 15 ? rng.Pick(targets) : V(K::tg_0);
  } else if (n >= 8 && n % 5 == 3) {
    p.typeLevel = 0;  // no target: a reachable one would end the level before the enemies do
    p.target = -1;
  } else if (n >= 15 && n % 4 == 1) {
    p.typeLevel = 5;
    p.target = V(K::tg_3);
  } else {
    p.typeLevel = rng.Int(1, 3);
    // Needs the first three targets to be numbered in a row: type 2 gives the kind one after tg_0.
    p.target = V(K::tg_0) + p.typeLevel - 1;
  }

  const int towers = TowerCountFor(n, rng);
  p.kinds.resize(towers);
  p.locked.resize(towers);
  for (int t = 0; t < towers; ++t) {
    const int floors = FloorCountFor(n, rng);
    for (int f = 0; f < floors; ++f) p.kinds[t].push_back(std::vector<int>(ObjectCountFor(n, rng), kEmpty));
    p.locked[t].assign(floors, false);
  }
  const int last = towers - 1;

  // The target ends the last tower's walk: nothing captures that tower.
  FloorRef targetFloor{-1, -1};
  if (p.target >= 0) {
    const int f = rng.Int(0, static_cast<int>(p.kinds[last].size()) - 1);
    targetFloor = {last, f};
    auto& slots = p.kinds[last][f];
    // With a single slot there would be no place for the guard, and the range drawn below would
    // end at -1.
    if (slots.size() < 2) slots.resize(2, kEmpty);
    slots.back() = p.target;
    // The upper bound leaves out the last slot, which holds the target. The e_0 is a mark for now:
    // the filling pass further down replaces it with a randomly drawn enemy kind.
    slots[rng.Int(0, static_cast<int>(slots.size()) - 2)] = V(K::e_0);  // a guard in front of it
  }
  auto isTargetFloor = [&](int t, int f) { return t == targetFloor.tower && f == targetFloor.floor; };

  // A tg_3 target is paired with an ob_5, which must lie on a floor other than the target's own.
  if (p.target == V(K::tg_3)) {
    auto options = FloorsWhere(p, [&](int t, int f) { return !isTargetFloor(t, f); });
    if (options.empty()) return std::nullopt;
    const auto at = rng.Pick(options);
    auto& slots = p.kinds[at.tower][at.floor];
    const int slot = FreeSlot(slots, rng);
    if (slot < 0) return std::nullopt;
    slots[slot] = V(K::ob_5);
  }

  // Locked floors with their key, all in one tower so the key never empties it.
  if (n >= 12 && rng.Chance(0.35)) {
    std::vector<int> towersWithRoom;
    for (int t = 0; t < towers; ++t) {
      if (p.kinds[t].size() >= 3) towersWithRoom.push_back(t);
    }
    if (!towersWithRoom.empty()) {
      const int t = rng.Pick(towersWithRoom);
      std::vector<int> order(p.kinds[t].size());
      std::iota(order.begin(), order.end(), 0);
      rng.Shuffle(order);
      // The lock count leaves at least one floor that is neither locked nor holds the key: of
      // three floors one is locked and one has the key, and two locks need five floors.
      const int lockCount = order.size() >= 5 && rng.Chance(0.4) ? 2 : 1;
      int keyFloor = -1;
      for (int f : order) {
        if (!isTargetFloor(t, f) && FreeSlot(p.kinds[t][f], rng) >= 0) {
          keyFloor = f;
          break;
        }
      }
      if (keyFloor >= 0) {
        auto& slots = p.kinds[t][keyFloor];
        slots[FreeSlot(slots, rng)] = V(K::ob_6);
        int locks = 0;
        for (int f : order) {
          // Only the key's own floor is ruled out, since locking it would shut the key behind its
          // own lock. The target's floor may be locked.
          if (f != keyFloor && locks < lockCount) {
            p.locked[t][f] = true;
            ++locks;
          }
        }
      }
    }
  }

  // A teleport pair inside one tower; each stands behind another object, so neither
  // floor empties while the hero arrives on it.
  if (n >= 20 && rng.Chance(0.3)) {
    // Each try draws a tower anew. If none of the four has two suitable floors, the level goes on
    // without teleports and the attempt does not fail.
    for (int tries = 0; tries < 4; ++tries) {
      const int t = rng.Int(0, last);
      std::vector<int> options;
      for (int f = 0; f < static_cast<int>(p.kinds[t].size()); ++f) {
        if (!p.locked[t][f] && !isTargetFloor(t, f) && FreeSlot(p.kinds[t][f], rng, 1) >= 0) options.push_back(f);
      }
      if (options.size() < 2) continue;
      rng.Shuffle(options);
      for (int i = 0; i < 2; ++i) {
        auto& slots = p.kinds[t][options[i]];
        slots[FreeSlot(slots, rng, 1)] = V(K::ob_4);
      }
      break;
    }
  }

  // A few empty floors once the player knows the game.
  if (n >= 30) {
    // This runs after the special objects are placed, so that a floor holding one is recognised
    // and kept.
    for (int t = 0; t < towers; ++t) {
      for (int f = 0; f < static_cast<int>(p.kinds[t].size()); ++f) {
        if (!p.locked[t][f] && !FloorHasSpecial(p.kinds[t][f]) && rng.Chance(0.04)) p.kinds[t][f].clear();
      }
    }
  }

  // Everything else: enemies and the simple items.
  int multipliers = 0;
  int powerUps = 0;
  // Level 4 draws enemy kinds 0 to 1, level 28 draws 0 to 4, and from level 52 on the full range
  // of 0 to 7 is in use.
  const int maxEnemyKind = std::min(7, 1 + (n - 4) / 8);
  for (auto& tower : p.kinds) {
    for (auto& slots : tower) {
      for (int& k : slots) {
        if (k == V(K::e_0)) {
          k = rng.Int(0, maxEnemyKind);
          continue;
        }
        if (k != kEmpty) continue;
        struct Choice {
          int kind;
          int weight;
        };
        // A weighted draw. At level 5 the weights are 55, 12 and 7, 74 in all; a roll of 60 passes
        // the first, leaves 5, and 5 is below 12, so ob_0 is taken. The multiplier and power-up
        // limits count over the whole level, not per tower.
        std::vector<Choice> choices{{V(K::e_0), 55}, {V(K::ob_0), 12}};
        if (n >= 5) choices.push_back({V(K::ob_1), 7});
        if (n >= 6 && multipliers < 2) choices.push_back({V(K::m_0), 6});
        if (n >= 8) choices.push_back({V(K::ob_3), 9});
        if (n >= 10 && powerUps < 2) choices.push_back({V(K::ob_2), 4});
        int total = 0;
        for (const auto& c : choices) total += c.weight;
        int roll = rng.Int(0, total - 1);
        for (const auto& c : choices) {
          if (roll < c.weight) {
            k = c.kind;
            break;
          }
          roll -= c.weight;
        }
        if (k == V(K::e_0)) k = rng.Int(0, maxEnemyKind);
        if (k == V(K::m_0)) ++multipliers;
        if (k == V(K::ob_2)) ++powerUps;
      }
    }
  }

  // Every tower must hold something to be captured.
  for (const auto& tower : p.kinds) {
    const bool any = std::any_of(tower.begin(), tower.end(), [](const auto& s) { return !s.empty(); });
    if (!any) return std::nullopt;
  }

  if (p.typeLevel == 0) {
    // A kind-0 win by the last enemy must not leave the hero walking on into more
    // objects, so enemies stand behind everything else on their floor.
    for (auto& tower : p.kinds) {
      for (auto& slots : tower) {
        std::stable_partition(slots.begin(), slots.end(), [](int k) { return !ObjectKind::IsEnemy(K(k)); });
        // Moving enemies back can bring a teleport to the front: enemy, ob_4 becomes ob_4, enemy.
        // That breaks the rule that a teleport stands behind another object, so the attempt is
        // dropped.
        if (!slots.empty() && slots.front() == V(K::ob_4)) return std::nullopt;
      }
    }
  }
  return p;
}

// The points must have the same shape as the plan's kinds, with no slot left unfilled. Realise
// calls this with neutral points and again with real ones; the layout is identical, so a route
// found on the first level can be replayed on the second.
LevelData ToLevel(int n, int pointStart, const Plan& p, const std::vector<std::vector<std::vector<float>>>& points) {
  LevelData level;
  level.level = n;
  level.typeLevel = p.typeLevel;
  level.pointStart = pointStart;
  for (std::size_t t = 0; t < p.kinds.size(); ++t) {
    Tower tower;
    for (std::size_t f = 0; f < p.kinds[t].size(); ++f) {
      Block block;
      block.typeBlock = p.locked[t][f] ? Block::TYPE_LOCKED : 0;
      for (std::size_t i = 0; i < p.kinds[t][f].size(); ++i) {
        block.data.push_back(ObjectData{ObjectKind::KeyOf(p.kinds[t][f][i]), points[t][f][i]});
      }
      tower.listBlock.push_back(std::move(block));
    }
    level.listTower.push_back(std::move(tower));
  }
  return level;
}

// Magnitude rounded down to two significant digits (1234 -> 1200), so numbers read well.
float Nice(double v) {
  const double mag = std::floor(std::fabs(v));
  if (mag < 100) return static_cast<float>(std::copysign(mag, v));
  const double unit = std::pow(10.0, std::floor(std::log10(mag)) - 1);
  return static_cast<float>(std::copysign(std::floor(mag / unit) * unit, v));
}

struct Attempt {
  LevelData level;
  std::vector<Move> route;
};

// Walks one route through the level with harmless numbers, then gives every object a
// number suited to the hero's power at the moment the route meets it.
std::optional<Attempt> Realise(int n, const Plan& plan, SeededRandom& rng) {
  const int pointStart = rng.Int(8, 25);
  std::vector<std::vector<std::vector<float>>> points(plan.kinds.size());
  for (std::size_t t = 0; t < plan.kinds.size(); ++t) {
    for (const auto& slots : plan.kinds[t]) {
      std::vector<float> neutral;
      // A factor of 1 and a sum of 0 change nothing, so the walk below depends on the layout and
      // not on strength.
      for (int k : slots) neutral.push_back(k == V(K::m_0) ? 1.0f : 0.0f);
      points[t].push_back(neutral);
    }
  }
  const LevelData neutralLevel = ToLevel(n, pointStart, plan, points);
  const RuleModel neutral(neutralLevel);

  std::vector<Move> route;
  std::vector<int> met;
  RuleState s = neutral.Initial();
  bool won = false;
  // The step limit ends walks that circle without winning.
  for (int step = 0; step < 400 && !won; ++step) {
    std::vector<Move> candidates;
    std::vector<Move> withoutTarget;
    for (const Move& m : neutral.Moves(s)) {
      const auto& floor = neutral.Floors()[neutral.FloorId(m.tower, m.floor)];
      bool live = false;
      bool target = false;
      for (int id : floor.objects) {
        if (!s.IsAlive(id) || s.IsInert(id)) continue;
        live = true;
        const auto rule = neutral.Objects()[id].rule;
        target = target || rule == EncounterRule::Target || rule == EncounterRule::CagedTarget;
      }
      // Floors with nothing left to meet are skipped, so the route has no idle moves.
      if (!live) continue;
      candidates.push_back(m);
      if (!target) withoutTarget.push_back(m);
    }
    if (candidates.empty()) return std::nullopt;
    // Floors with a live target are put off until nothing else is open, which lets the route meet
    // as many objects as it can before the win.
    const Move m = withoutTarget.empty() ? rng.Pick(candidates) : rng.Pick(withoutTarget);
    const auto r = neutral.Apply(s, m, &met);
    route.push_back(m);
    if (r.outcome == RuleModel::Outcome::Won) won = true;
    if (r.outcome == RuleModel::Outcome::Lost || r.outcome == RuleModel::Outcome::Stuck) return std::nullopt;
    s = r.state;
  }
  if (!won) return std::nullopt;

  // Numbers in meeting order. A tower's "entry" power is the hero's power when the
  // route first meets something there; later floors of a tower carry one enemy at
  // least that strong, so going there first is deadly.
  const auto& objs = neutral.Objects();
  const auto& floors = neutral.Floors();
  std::vector<int> entry(plan.kinds.size(), -1);
  std::vector<int> firstFloorOfTower(plan.kinds.size(), -1);
  std::vector<bool> floorHasGate(floors.size(), false);
  std::int64_t power = pointStart;
  for (int id : met) {
    const auto& o = objs[id];
    const int t = floors[o.floor].tower;
    const int f = floors[o.floor].index;
    const int i = o.index;
    if (entry[t] < 0) {
      entry[t] = static_cast<int>(power);
      firstFloorOfTower[t] = o.floor;
    }
    const double p = static_cast<double>(power);
    const double e = entry[t];
    double v = 0;
    switch (o.rule) {
      case EncounterRule::Enemy:
        if (!floorHasGate[o.floor]) {
          floorHasGate[o.floor] = true;
          if (o.floor == firstFloorOfTower[t]) {
            v = p * rng.Real(0.3, 0.7);
          } else {
            // With entry power 50 and present power 60, the range is 50 to 57: too strong for a
            // hero who goes there first, yet beatable now.
            double lo = std::max(e, 0.4 * p);
            // When the hero has hardly grown since entering, both aims cannot be met. With entry
            // 58 and power 60 the range becomes 30 to 57, so this gate may be weaker than the
            // entry power.
            if (lo >= 0.95 * p) lo = 0.5 * p;
            const double hi = std::min(0.95 * p, std::max(1.25 * e, lo * 1.05));
            v = rng.Real(lo, std::max(lo, hi));
          }
        } else if (n >= 40 && rng.Chance(0.12)) {
          v = -p * rng.Real(0.1, 0.4);
        } else {
          v = e * rng.Real(0.05, 0.3);
        }
        // Keeps the number below the hero's power in either sign. The next line lifts fractions to
        // 1, because Nice would round them to 0.
        v = std::clamp(v, -(p - 1), p - 1);
        if (v >= 0 && v < 1 && p > 1) v = 1;
        break;
      case EncounterRule::Add:
        if (o.kind == K::ob_3) {
          // Takes at most all but one point, so the hero is left with at least 1.
          v = -std::min(p * rng.Real(0.15, 0.5), p - 1);
        } else if (o.kind == K::ob_2) {
          v = std::max(1.0, e * rng.Real(0.3, 0.8));
        } else {
          v = std::max(1.0, e * rng.Real(0.1, 0.5));
        }
        break;
      case EncounterRule::Multiply:
        // Very strong heroes are halved here, to keep the power from running into the cap.
        if (p > 1'000'000) {
          v = 0.5;
        } else {
          const double roll = rng.Real(0, 1);
          // A roll of 0.6 triples a power below 100,000, but above that it falls through to 1.5.
          // Halving needs a roll of at least 0.85, level 30 or later and a power of at least 4.
          v = roll < 0.5 ? 2.0 : roll < 0.65 && p < 100'000 ? 3.0 : roll < 0.85 || n < 30 || p < 4 ? 1.5 : 0.5;
        }
        break;
      default:
        continue;  // targets, keys and teleports carry no number that matters
    }
    // Multipliers bypass Nice, which would cut 1.5 down to 1 and 0.5 to 0.
    const float point = o.rule == EncounterRule::Multiply ? static_cast<float>(v) : Nice(v);
    points[t][f][i] = point;
    // The rounded number is used, not the drawn one, so the tracked power follows what the
    // finished level will hold. The cap check below also keeps the next cast to 32 bits in range.
    const EncounterOutcome next = EncounterOutcome::Calculate(o.rule, static_cast<std::int32_t>(power), point);
    if (!next.heroWins) return std::nullopt;
    power = next.power;
    if (power > LevelGenerator::kPowerCap) return std::nullopt;
  }

  // Objects the route never meets (behind the win) still get sensible numbers.
  std::vector<bool> wasMet(objs.size(), false);
  for (int id : met) wasMet[id] = true;
  for (int id = 0; id < static_cast<int>(objs.size()); ++id) {
    const auto& o = objs[id];
    if (wasMet[id]) continue;
    const int t = floors[o.floor].tower;
    // A tower the route never entered has no entry power, so the hero's final power stands in for
    // it.
    const double e = entry[t] >= 0 ? entry[t] : static_cast<double>(power);
    float point = 0.0f;
    switch (o.rule) {
      case EncounterRule::Enemy: point = Nice(std::max(1.0, e * rng.Real(0.5, 1.5))); break;
      case EncounterRule::Add:
        point = o.kind == K::ob_3 ? Nice(-std::max(1.0, e * rng.Real(0.2, 0.5)))
                                     : Nice(std::max(1.0, e * rng.Real(0.1, 0.5)));
        break;
      case EncounterRule::Multiply: point = 2.0f; break;
      default: continue;
    }
    points[t][floors[o.floor].index][o.index] = point;
  }

  Attempt a{ToLevel(n, pointStart, plan, points), route};
  // The route must still win with the real numbers.
  const RuleModel model(a.level);
  RuleState check = model.Initial();
  // The win must fall exactly on the last move. An earlier win would leave moves over, and a loss
  // or a stuck hero shows that the real numbers broke the route; each of these rejects the
  // attempt.
  for (std::size_t k = 0; k < route.size(); ++k) {
    const auto r = model.Apply(check, route[k]);
    const bool lastMove = k + 1 == route.size();
    if (r.outcome == RuleModel::Outcome::Won) return lastMove ? std::optional<Attempt>(a) : std::nullopt;
    if (r.outcome != RuleModel::Outcome::Continue) return std::nullopt;
    check = r.state;
  }
  return std::nullopt;
}

// The tutorial levels need only be winnable without a dead end. Later ones must also offer a
// losing plan and take at least two moves to win.
bool Acceptable(int n, const LevelData& level) {
  const SolveResult r = LevelSolver::Solve(level);
  if (!r.error.empty() || !r.winnable || r.deadEndPlan) return false;
  if (n <= LevelGenerator::kTutorialLevels) return true;
  return r.losingPlan.has_value() && r.plan.size() >= 2;
}

}  // namespace

LevelData LevelGenerator::TutorialLevel(int level) {
  LevelData l;
  l.level = level;
  l.typeLevel = 1;
  // The enemies are measured against this start: 5, 6 and 9 lie below 10, and only the 14 of level
  // 3 lies above it.
  l.pointStart = 10;
  Tower t;
  switch (level) {
    case 1:  // drag onto "BlockEnemy": one weak enemy, and the bird right behind it
      t.listBlock = {Floor({Obj(K::e_0, 5), Obj(K::tg_0, 0)}), Floor({Obj(K::ob_0, 5)})};
      break;
    case 2:  // tap "BlockEnemy", then "BlockEnemy (1)"; either order wins
      t.listBlock = {Floor({Obj(K::e_0, 6)}), Floor({Obj(K::e_1, 9), Obj(K::tg_0, 0)})};
      break;
    case 3:  // compare numbers: 10 beats 6 on "BlockEnemy"; the 14 guarding the bird needs it first
      t.listBlock = {Floor({Obj(K::e_0, 6)}), Floor({Obj(K::e_1, 14), Obj(K::tg_0, 0)})};
      break;
    default:
      throw std::invalid_argument("no tutorial level " + std::to_string(level));
  }
  l.listTower.push_back(std::move(t));
  return l;
}

LevelData LevelGenerator::GenerateLevel(int n) const {
  if (n >= 1 && n <= kTutorialLevels) return TutorialLevel(n);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The seed depends on the level and the attempt alone, so one level can be made by itself and
    // equals its entry in the full table.
    SeededRandom rng(SeededRandom::Mix(SeededRandom::Mix(seed_, static_cast<std::uint64_t>(n)),
                                       static_cast<std::uint64_t>(attempt)));
    const auto plan = MakePlan(n, rng);
    if (!plan) continue;
    const auto made = Realise(n, *plan, rng);
    if (!made) continue;
    if (Acceptable(n, made->level)) return made->level;
  }
  throw std::runtime_error("could not generate level " + std::to_string(n));
}

GeneratedTables LevelGenerator::Generate() const {
  GeneratedTables out;
  for (int n = 1; n <= kLevelCount; ++n) {
    LevelData level = GenerateLevel(n);
    // Generated levels have passed this check already, but the hand-made ones return from
    // GenerateLevel without it.
    if (!Acceptable(n, level)) throw std::runtime_error("level " + std::to_string(n) + " failed its check");
    out.levels.listLevelData.push_back(std::move(level));
  }
  // Beyond the table the game replays levels 40..200; with 161 entries level 201
  // starts the cycle at its first entry.
  std::vector<int> cycle(kLevelCount - 40 + 1);
  std::iota(cycle.begin(), cycle.end(), 40);
  // The shuffle has its own seed, so its order does not depend on how many draws the levels used.
  SeededRandom rng(SeededRandom::Mix(seed_, 0xC7C1E));
  rng.Shuffle(cycle);
  out.random.config = std::move(cycle);
  return out;
}

}  // namespace spire::levels
