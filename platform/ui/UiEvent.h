#pragma once
// A list of listeners called in the order they were added (onClick, onValueChanged, ...).
// Listeners added or removed while it is being invoked take effect from the next call.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace plat {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener l) {
    listeners_.push_back({next_, std::move(l)});
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return int(listeners_.size()); }

  // A throwing listener is reported to the engine and the others still run.
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
      try {
        fn(args...);
      } catch (...) {
        Engine::Get().ReportException(std::current_exception(), "UI listener");
      }
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace plat
