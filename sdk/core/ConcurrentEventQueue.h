#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "sdk/core/EventItem.h"

namespace orq {

// Thread-safe FIFO of events: filled on the main thread, drained by the
// pool threads. A full batch can be reserved in one cheap step on the main
// thread and moved out later by the thread that sends it; reserved events
// no longer count as queued.
class ConcurrentEventQueue {
 public:
  void Enqueue(EventItem item);
  size_t Count() const;  // queued and not reserved
  // Takes up to max events from the front (fewer when the queue runs empty).
  std::vector<EventItem> DequeueUpTo(size_t max);
  // Takes exactly max events when at least max are queued, else none; the
  // check and the take are one step so two drainers cannot split a batch.
  std::vector<EventItem> DequeueFullBatch(size_t max);
  // Sets aside the next max events as one batch when at least max are queued. With
  // maxReserved batches already waiting, that batch is dropped instead (false).
  bool ReserveFullBatch(size_t max, size_t maxReserved);
  // The oldest reserved batch; empty when none is left.
  std::vector<EventItem> TakeReservedBatch();
  size_t reservedBatches() const;
  void Clear();

 private:
  std::vector<EventItem> MoveOut(size_t from, size_t count);

  mutable std::mutex mutex_;
  std::deque<EventItem> items_;  // the reserved batches first, in order
  std::deque<size_t> reserved_;  // the sizes of the reserved batches
  size_t reservedEvents_ = 0;
};

}  // namespace orq
