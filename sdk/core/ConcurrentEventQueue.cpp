/*
 * Keeps all events in one deque with the reserved ones at the front, and reserved_ remembers how
 * that front part splits into batches. Reserving only moves the boundary, while the cost of moving
 * events falls on the thread that takes the batch. reservedEvents_ must equal the sum of reserved_
 * and never exceed the deque's size, or the subtractions here would wrap.
 */
#include "sdk/core/ConcurrentEventQueue.h"

#include <algorithm>
#include <iterator>

namespace orq {

void ConcurrentEventQueue::Enqueue(EventItem item) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(item));
}

size_t ConcurrentEventQueue::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size() - reservedEvents_;
}

// The caller holds mutex_ and guarantees that from + count lies within items_; neither is checked
// here.
std::vector<EventItem> ConcurrentEventQueue::MoveOut(size_t from, size_t count) {
  std::vector<EventItem> out;
  out.reserve(count);
  auto first = items_.begin() + static_cast<std::ptrdiff_t>(from);
  auto last = first + static_cast<std::ptrdiff_t>(count);
  std::move(first, last, std::back_inserter(out));
  items_.erase(first, last);
  return out;
}

std::vector<EventItem> ConcurrentEventQueue::DequeueUpTo(size_t max) {
  std::lock_guard lock(mutex_);
  return MoveOut(reservedEvents_, std::min(max, items_.size() - reservedEvents_));
}

std::vector<EventItem> ConcurrentEventQueue::DequeueFullBatch(size_t max) {
  std::lock_guard lock(mutex_);
  if (max == 0 || items_.size() - reservedEvents_ < max) return {};
  return MoveOut(reservedEvents_, max);
}

// With 25 events queued and max 10, two calls succeed and leave a Count of 5; the third returns
// false and changes nothing.
bool ConcurrentEventQueue::ReserveFullBatch(size_t max, size_t maxReserved) {
  std::lock_guard lock(mutex_);
  if (max == 0 || items_.size() - reservedEvents_ < max) return false;
  if (reserved_.size() >= maxReserved) {
    // The batch right behind the reserved ones is erased, so older reservations stay intact and
    // the queue cannot keep growing while senders lag.
    auto first = items_.begin() + static_cast<std::ptrdiff_t>(reservedEvents_);
    items_.erase(first, first + static_cast<std::ptrdiff_t>(max));
    return false;
  }
  reserved_.push_back(max);
  reservedEvents_ += max;
  return true;
}

std::vector<EventItem> ConcurrentEventQueue::TakeReservedBatch() {
  std::lock_guard lock(mutex_);
  if (reserved_.empty()) return {};
  const size_t n = reserved_.front();
  reserved_.pop_front();
  // Lowered together with the removal under one lock, so Count stays the same when a reserved
  // batch leaves.
  reservedEvents_ -= n;
  return MoveOut(0, n);
}

size_t ConcurrentEventQueue::reservedBatches() const {
  std::lock_guard lock(mutex_);
  return reserved_.size();
}

void ConcurrentEventQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
  reserved_.clear();
  reservedEvents_ = 0;
}

}  // namespace orq
