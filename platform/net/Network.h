#pragma once
#include <chrono>
#include <functional>
#include <optional>

namespace plat {

// Network reachability as the device sees it. Thread-safe.
//  1. Forced (tests, --offline, a runtime switch) wins.
//  2. A transfer that could not connect (no route, refused, name not resolved) means
//     unreachable for a while (retryAfter), so the next try happens after that.
//  3. A transfer that reached its host means reachable for a while (trustConnected), even
//     where the system has no outside network (a backend on loopback).
//  4. Else the system's view: some interface other than loopback is up and has an address.
class Network {
 public:
  static bool IsReachable();
  static void ForceReachable(std::optional<bool> forced);  // nullopt: back to the real signal
  static std::optional<bool> forced();

  // Transfers say what they saw.
  static void ReportConnected();
  static void ReportConnectFailed();

  // The system's view; the default reads the interfaces (cached for a second).
  using SystemProbe = std::function<bool()>;
  static void SetSystemProbe(SystemProbe probe);  // nullptr: the default
  static bool SystemHasNetwork();                 // the default probe, uncached

  struct Timing {
    std::chrono::milliseconds retryAfter{5000};
    std::chrono::milliseconds trustConnected{30000};
  };
  static void SetTiming(Timing timing);
  // Forgets transfer reports, the probe, timing and forcing (tests).
  static void Reset();
};

}  // namespace plat
