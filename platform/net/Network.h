#pragma once
#include <optional>

namespace plat {

// Network reachability as the platform reports it. There is no real probe: reachable unless
// forced (tests, --offline). Thread-safe.
class Network {
 public:
  static bool IsReachable();
  static void ForceReachable(std::optional<bool> forced);  // nullopt: back to the default
};

}  // namespace plat
