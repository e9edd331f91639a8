/*
 * Turns system clock times into ticks by adding the time since 1970 to the epoch's own tick count.
 */
#include "server/Ticks.h"

namespace orq_server {

std::int64_t Ticks::Now() { return FromTimePoint(std::chrono::system_clock::now()); }

std::int64_t Ticks::FromTimePoint(std::chrono::system_clock::time_point t) {
  using Tick = std::chrono::duration<std::int64_t, std::ratio<1, kPerSecond>>;
  return kUnixEpoch + std::chrono::duration_cast<Tick>(t.time_since_epoch()).count();
}

}  // namespace orq_server
