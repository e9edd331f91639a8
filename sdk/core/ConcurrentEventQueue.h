#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "sdk/core/EventItem.h"

namespace orq {

// Thread-safe FIFO of events: filled on the main thread, drained by the
// pause flush on a worker thread.
class ConcurrentEventQueue {
 public:
  void Enqueue(EventItem item);
  size_t Count() const;
  // Takes up to max events from the front (fewer when the queue runs empty).
  std::vector<EventItem> DequeueUpTo(size_t max);
  // Takes exactly max events when at least max are queued, else none; the
  // check and the take are one step so two drainers cannot split a batch.
  std::vector<EventItem> DequeueFullBatch(size_t max);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<EventItem> items_;
};

}  // namespace orq
