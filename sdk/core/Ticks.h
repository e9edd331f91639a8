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

constexpr DateTime TicksToDateTime(int64_t ticks) { return DateTime(TickDuration(ticks - kUnixEpochTicks)); }
constexpr int64_t DateTimeToTicks(DateTime t) { return t.time_since_epoch().count() + kUnixEpochTicks; }

}  // namespace orq
