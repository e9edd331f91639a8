/*
 * Keeps a rule position's id sets as single bits, folds a whole position into one hash value, and
 * converts moves to and from "T.F" text. The hash covers every field that equality compares, so
 * equal positions hash alike. Parse reads back what ToString writes for indices of zero or more.
 */
#include "game/rules/RuleState.h"

#include <charconv>

namespace game {

// Ids must lie in 0 to 127: id >> 6 picks the word and id & 63 the bit, so id 70 is bit 6 of word
// 1.
void RuleState::SetAlive(int id, bool on) {
  const std::uint64_t bit = std::uint64_t{1} << (id & 63);
  if (on) {
    alive[id >> 6] |= bit;
  } else {
    alive[id >> 6] &= ~bit;
  }
}

void RuleState::SetInert(int id) { inert[id >> 6] |= std::uint64_t{1} << (id & 63); }

std::size_t RuleStateHash::operator()(const RuleState& s) const {
  auto mix = [](std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  };
  std::uint64_t h = 0;
  h = mix(h, s.alive[0]);
  h = mix(h, s.alive[1]);
  h = mix(h, s.inert[0]);
  h = mix(h, s.inert[1]);
  h = mix(h, s.floorsGone);
  h = mix(h, static_cast<std::uint32_t>(s.power));
  // The uint8 casts stop a heroFloor of -1 from sign-extending over its neighbours; it packs as
  // 255 in bits 0 to 7.
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint8_t>(s.heroFloor)) |
                 (static_cast<std::uint64_t>(static_cast<std::uint8_t>(s.capturedTowers)) << 8) |
                 (static_cast<std::uint64_t>(s.hasKey) << 16) | (static_cast<std::uint64_t>(s.floorsOpen) << 17));
  return static_cast<std::size_t>(h);
}

std::string Move::ToString() const { return std::to_string(tower) + "." + std::to_string(floor); }

std::optional<Move> Move::Parse(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  Move m;
  const char* end = text.data() + text.size();
  auto r1 = std::from_chars(text.data(), text.data() + dot, m.tower);
  // from_chars stops at the first unusable character, so the pointer check rejects "1x.2".
  if (r1.ec != std::errc() || r1.ptr != text.data() + dot) return std::nullopt;
  auto r2 = std::from_chars(text.data() + dot + 1, end, m.floor);
  if (r2.ec != std::errc() || r2.ptr != end) return std::nullopt;
  // from_chars accepts a minus sign, so negative indices are refused here.
  if (m.tower < 0 || m.floor < 0) return std::nullopt;
  return m;
}

std::string Move::JoinPlan(const std::vector<Move>& plan) {
  std::string out;
  for (const auto& m : plan) {
    if (!out.empty()) out += ' ';
    out += m.ToString();
  }
  return out;
}

}  // namespace game
