#pragma once
// A list of handlers for one event of a stand-in SDK (the "+= handler" of the real SDKs).
#include <functional>
#include <utility>
#include <vector>

namespace plat {

template <class... Args>
class StandinEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    handlers_.emplace_back(++nextId_, std::move(h));
    return nextId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  void Clear() { handlers_.clear(); }
  int Count() const { return static_cast<int>(handlers_.size()); }

  // Runs over a copy, so a handler may add or remove handlers.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 0;
};

}  // namespace plat
