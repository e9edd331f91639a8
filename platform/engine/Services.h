#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

// The platform's services in the order they start. Each enlists, once, how it goes back to its
// first state; a test puts every one back with Engine::ResetAll, last started first.
enum class Service : uint8_t { Network, Input, Physics, Tweens, Standins };

class Services {
 public:
  // Any thread, at any time (a service enlists when its code is loaded). Returns true so that
  // a service may enlist in the initialiser of a constant.
  bool Enlist(Service s, std::function<void()> reset);
  // By service, last first; those of one service in the order they enlisted.
  void ResetAll();

 private:
  struct Entry {
    Service service;
    std::function<void()> reset;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace plat
