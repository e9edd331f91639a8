/*
 * Converts moves to and from their text form, turning down text with anything left over around the
 * two numbers.
 */
#include "game/rules/Move.h"

#include <charconv>

namespace game {

std::string Move::ToString() const { return std::to_string(tower) + "." + std::to_string(floor); }

std::optional<Move> Move::Parse(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  Move m;
  const char* end = text.data() + text.size();
  auto r1 = std::from_chars(text.data(), text.data() + dot, m.tower);
  // The pointer test is needed as well: from_chars stops at a foreign character without an error,
  // so "1x.2" passes the first test.
  if (r1.ec != std::errc() || r1.ptr != text.data() + dot) return std::nullopt;
  auto r2 = std::from_chars(text.data() + dot + 1, end, m.floor);
  if (r2.ec != std::errc() || r2.ptr != end) return std::nullopt;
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
