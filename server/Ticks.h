#pragma once

#include <chrono>
#include <cstdint>

namespace orq_server {

// Wire time of the SDK: 100-ns intervals since 0001-01-01T00:00:00 UTC.
class Ticks {
 public:
  static constexpr std::int64_t kPerSecond = 10'000'000;
  // Ticks of 1970-01-01T00:00:00 UTC.
  static constexpr std::int64_t kUnixEpoch = 621'355'968'000'000'000;

  static std::int64_t Now() { return FromTimePoint(std::chrono::system_clock::now()); }
  static std::int64_t FromTimePoint(std::chrono::system_clock::time_point t) {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, kPerSecond>>;
    return kUnixEpoch + std::chrono::duration_cast<Tick>(t.time_since_epoch()).count();
  }
};

}  // namespace orq_server
