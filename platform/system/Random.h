#pragma once
// The engine's random source, seedable for tests. Thread-safe.
#include <cstdint>

namespace plat {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);           // max <= min -> min
  static float Range(float minInclusive, float maxInclusive);     // bounds may come in any order
  static float Value();                                           // [0, 1]
};

}  // namespace plat
