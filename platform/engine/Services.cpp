/*
 * Keeps reset callbacks sorted by service and runs them from the last service to the first.
 */
#include "platform/engine/Services.h"

#include <algorithm>

namespace plat {

bool Services::Enlist(Service s, std::function<void()> reset) {
  std::lock_guard lock(mutex_);
  // upper_bound inserts after equal services, which keeps their enlisting order.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), s,
                             [](Service x, const Entry& e) { return x < e.service; });
  entries_.insert(at, {s, std::move(reset)});
  return true;
}

void Services::ResetAll() {
  std::vector<Entry> entries;
  {
    std::lock_guard lock(mutex_);
    // Copied so that callbacks run without the lock and may call Enlist.
    entries = entries_;
  }
  // Last service first; inside one service the enlisting order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.service > b.service; });
  for (const Entry& e : entries) e.reset();
}

}  // namespace plat
