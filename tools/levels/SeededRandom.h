#pragma once

#include <cstdint>
#include <vector>

namespace spire::levels {

// Small deterministic generator (splitmix64). Unlike the standard distributions its
// results are the same with every compiler and library, so a seed names one output.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

  std::uint64_t Next();
  int Int(int lo, int hi);              // lo..hi inclusive
  double Real(double lo, double hi);    // [lo, hi)
  bool Chance(double p);
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(Int(0, i))]);
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace spire::levels
