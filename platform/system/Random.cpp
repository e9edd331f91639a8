/*
 * Draws numbers from one shared 64-bit Mersenne Twister behind a mutex, randomly seeded at first
 * use and repeatable after Seed when the calls come in the same order.
 */
#include "platform/system/Random.h"

#include <mutex>
#include <random>
#include <utility>

namespace plat {
namespace {

std::mutex mutex;

std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void Random::Seed(uint64_t seed) {
  std::lock_guard lock(mutex);
  Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns without drawing, so an empty range leaves the engine's sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::lock_guard lock(mutex);
  // 64-bit bounds so that Range(INT_MIN, INT_MAX) cannot overflow.
  std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(d(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  if (minInclusive == maxInclusive) return minInclusive;
  std::lock_guard lock(mutex);
  // Closed interval: draw on a 24-bit grid including both ends.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // A draw of 1 << 23 gives t = 0.5, so Range(2, 4) returns 3. Doubles keep max - min from
  // overflowing for very wide float bounds.
  double t = static_cast<double>(d(Engine())) / static_cast<double>(1u << 24);
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace plat
