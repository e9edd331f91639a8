#pragma once
// The platform's services, started in one fixed order by the program at start-up and stopped
// in the reverse order when it ends. A test puts the engine and every service back to its
// first state with one ResetAll().
// Without a host (a library used on its own, the installed SDK) each service still comes up
// on first use; only the order of start, stop and reset is then nobody's.
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

enum class Service : uint8_t { Log, Prefs, Network, Input, Physics, Tweens, Audio, Standins };

struct ServiceSlot {
  Service service;
  std::function<void()> start;
  std::function<void()> stop;
  std::function<void()> reset;  // empty: nothing of the service is the tests' to put back
};

class PlatformHost {
 public:
  PlatformHost();  // the platform's own services
  explicit PlatformHost(std::vector<ServiceSlot> slots);  // in start order
  ~PlatformHost();
  PlatformHost(const PlatformHost&) = delete;
  PlatformHost& operator=(const PlatformHost&) = delete;

  // Not inside a frame: Engine::Reset, then every service back, last started first.
  void ResetAll();

  static std::vector<ServiceSlot> PlatformServices();

 private:
  std::vector<ServiceSlot> slots_;
};

}  // namespace plat
