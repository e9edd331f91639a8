#pragma once
#include <chrono>
#include <cstdint>

namespace orq {

// 100-nanosecond intervals since 0001-01-01T00:00:00 (proleptic Gregorian):
// the time unit of every time on the backend's wire.
using TickDuration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// A UTC date-time with tick resolution; covers year 1 without overflow.
using DateTime = std::chrono::time_point<std::chrono::system_clock, TickDuration>;

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

// Tick counts outside [0, kMaxTicks] (a broken server reply, say) are clamped to that range,
// so the shift between the two epochs can never overflow.
constexpr int64_t ClampTicks(int64_t ticks) { return ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks; }
constexpr DateTime TicksToDateTime(int64_t ticks) { return DateTime(TickDuration(ClampTicks(ticks) - kUnixEpochTicks)); }
constexpr int64_t DateTimeToTicks(DateTime t) {
  const int64_t sinceUnix = t.time_since_epoch().count();
  if (sinceUnix < -kUnixEpochTicks) return 0;
  if (sinceUnix > kMaxTicks - kUnixEpochTicks) return kMaxTicks;
  return sinceUnix + kUnixEpochTicks;
}

}  // namespace orq
