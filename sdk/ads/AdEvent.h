#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orq {

// A listener list whose add and remove are lock-free swaps of an immutable
// list, so listeners may be added from any thread. Raised on the main thread.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    const int id = nextId_.fetch_add(1) + 1;
    Update([&](List& list) { list.emplace_back(id, h); });
    return id;
  }
  void Remove(int id) {
    Update([&](List& list) { std::erase_if(list, [id](const auto& e) { return e.first == id; }); });
  }
  void Raise(Args... args) const {
    auto snapshot = list_.load();
    if (!snapshot) return;
    for (const auto& [id, h] : *snapshot)
      if (h) h(args...);
  }
  bool HasListeners() const {
    auto snapshot = list_.load();
    return snapshot && !snapshot->empty();
  }
  void Clear() { list_.store(nullptr); }

 private:
  using List = std::vector<std::pair<int, Handler>>;
  template <class F>
  void Update(F change) {
    auto current = list_.load();
    while (true) {
      auto next = std::make_shared<List>(current ? *current : List{});
      change(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange_weak(current, desired)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<int> nextId_{0};
};

}  // namespace orq
