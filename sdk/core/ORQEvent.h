#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace orq {

// A subscription list: Add returns an id for Remove. Raise calls a snapshot,
// so handlers may add or remove while it runs.
template <class... Args>
class ORQEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_.emplace_back(++nextId_, std::move(h));
    return nextId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  void Raise(Args... args) {
    auto snapshot = handlers_;
    for (auto& [id, h] : snapshot)
      if (h) h(args...);
  }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 0;
};

}  // namespace orq
