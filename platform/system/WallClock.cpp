/*
 * Computes the time as a pinned or running base plus an offset, both guarded by one mutex.
 */
#include "platform/system/WallClock.h"

#include <mutex>
#include <optional>

namespace plat {
namespace {

using Clock = std::chrono::system_clock;

std::mutex mutex;
std::optional<Clock::time_point> pinned;
Clock::duration offset{0};

}  // namespace

Clock::time_point WallClock::Now() {
  std::lock_guard lock(mutex);
  return (pinned ? *pinned : Clock::now()) + offset;
}

std::tm WallClock::LocalNow() {
  // Now() has released the lock by the time of the conversion, which writes to a local tm.
  std::time_t t = Clock::to_time_t(Now());
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::tm WallClock::UtcNow() {
  std::time_t t = Clock::to_time_t(Now());
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

void WallClock::Pin(Clock::time_point t) {
  std::lock_guard lock(mutex);
  pinned = t;
  // Earlier shifts are dropped, so Now() returns exactly t; a later Shift of 60 s gives t + 60 s.
  offset = Clock::duration{0};
}

void WallClock::Shift(std::chrono::seconds delta) {
  std::lock_guard lock(mutex);
  offset += delta;
}

void WallClock::Reset() {
  std::lock_guard lock(mutex);
  pinned.reset();
  offset = Clock::duration{0};
}

}  // namespace plat
