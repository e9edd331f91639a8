#include "platform/net/Network.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<int> forcedState{-1};  // -1 not forced, 0 unreachable, 1 reachable
}

bool Network::IsReachable() {
  int f = forcedState.load();
  return f < 0 ? true : f == 1;
}

void Network::ForceReachable(std::optional<bool> forced) { forcedState = forced ? (*forced ? 1 : 0) : -1; }

}  // namespace plat
