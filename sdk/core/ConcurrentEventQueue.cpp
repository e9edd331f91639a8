#include "sdk/core/ConcurrentEventQueue.h"

namespace orq {

void ConcurrentEventQueue::Enqueue(EventItem item) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(item));
}

size_t ConcurrentEventQueue::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

std::vector<EventItem> ConcurrentEventQueue::DequeueUpTo(size_t max) {
  std::lock_guard lock(mutex_);
  std::vector<EventItem> out;
  while (out.size() < max && !items_.empty()) {
    out.push_back(std::move(items_.front()));
    items_.pop_front();
  }
  return out;
}

std::vector<EventItem> ConcurrentEventQueue::DequeueFullBatch(size_t max) {
  std::lock_guard lock(mutex_);
  std::vector<EventItem> out;
  if (max == 0 || items_.size() < max) return out;
  for (size_t i = 0; i < max; ++i) {
    out.push_back(std::move(items_.front()));
    items_.pop_front();
  }
  return out;
}

void ConcurrentEventQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace orq
