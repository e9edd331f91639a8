/*
 * Steps a 64-bit state by a fixed odd constant and scrambles it into each output; the other draws
 * all derive from Next, so call order determines the results.
 */
#include "tools/levels/SeededRandom.h"

namespace spire::levels {

std::uint64_t SeededRandom::Mix(std::uint64_t a, std::uint64_t b) {
  SeededRandom r(a ^ (b * 0xd1b54a32d192ed03ULL));
  return r.Next();
}

std::uint64_t SeededRandom::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// An empty or single-value range returns lo without advancing the state.
int SeededRandom::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits first, since hi - lo can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

double SeededRandom::Real(double lo, double hi) {
  // Keeps the top 53 bits, which a double holds exactly, and scales by 2^-53, so unit stays below
  // 1.
  const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
  return lo + (hi - lo) * unit;
}

bool SeededRandom::Chance(double p) { return Real(0.0, 1.0) < p; }

}  // namespace spire::levels
