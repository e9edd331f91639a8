/*
 * Decides whether the network counts as usable, from one process-wide state behind one mutex.
 * Transfers only stamp the time of their success or failure; IsReachable later weighs those stamps
 * against the clock and falls back to a probe when neither is fresh. Forcing overrides both
 * without erasing them.
 */
#include "platform/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>


namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
  std::mutex mutex;
  std::optional<bool> forced;
  Network::SystemProbe probe;
  Network::Timing timing;
  std::optional<Clock::time_point> connectedAt, failedAt;
  std::optional<Clock::time_point> probedAt;
  bool probeResult = true;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

bool Network::SystemHasNetwork() {
  ifaddrs* list = nullptr;
  // When the interfaces cannot be read there is no view to go by: assume a network.
  if (getifaddrs(&list) != 0) return true;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface may be listed without an address, and reading sa_family through that null
    // pointer would crash.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    const int family = a->ifa_addr->sa_family;
    found = up && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return found;
}

bool Network::IsReachable() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (s.forced) return *s.forced;
  const auto now = Clock::now();
  // The newer of the two transfer reports decides while it is fresh.
  const bool failedLast = s.failedAt && (!s.connectedAt || *s.failedAt >= *s.connectedAt);
  // On equal stamps the failure wins. With the default timing, a success at 0 s and a failure at
  // 10 s give false until 15 s; after that the probe decides, not the older success.
  if (failedLast && now - *s.failedAt < s.timing.retryAfter) return false;
  if (!failedLast && s.connectedAt && now - *s.connectedAt < s.timing.trustConnected) return true;
  if (!s.probedAt || now - *s.probedAt >= std::chrono::seconds(1)) {
    // The probe runs with the mutex held, so it must not call the locking methods of this class.
    s.probeResult = s.probe ? s.probe() : SystemHasNetwork();
    s.probedAt = now;
  }
  return s.probeResult;
}

void Network::ForceReachable(std::optional<bool> forced) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.forced = forced;
}

std::optional<bool> Network::forced() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.forced;
}

void Network::ReportConnected() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.connectedAt = Clock::now();
}

void Network::ReportConnectFailed() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.failedAt = Clock::now();
}

void Network::SetSystemProbe(SystemProbe probe) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.probe = std::move(probe);
  // Without this, the old probe's answer could still be returned for up to a second.
  s.probedAt.reset();
}

void Network::SetTiming(Timing timing) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.timing = timing;
}

void Network::Reset() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.forced.reset();
  s.probe = nullptr;
  s.timing = Timing{};
  s.connectedAt.reset();
  s.failedAt.reset();
  // probeResult can keep its old value: with no stamp, a new probe overwrites it before it is
  // read.
  s.probedAt.reset();
}

}  // namespace plat
