#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <string>
#include <utility>

#include "server/stores/Identity.h"

namespace orq_server {

// One analytics event as received: its parameters keep the order of the wire.
struct EventRecord {
  std::string eventName;
  std::vector<std::pair<std::string, std::string>> parameters;
};

// An event as stored, with where it came from.
struct StoredEvent {
  std::int64_t batchId = 0;
  int position = 0;  // index inside its batch
  std::string userId;
  std::string deviceId;
  std::int64_t receivedTicks = 0;
  EventRecord event;
};

class Db;
class DbConnection;

// Analytics batches: one row per batch, per event and per parameter.
class EventStore {
 public:
  // Called inside the storing transaction, on its connection, so summaries
  // change together with the events; a throw rolls the batch back (and a
  // retried transaction calls it again).
  using BatchObserver = std::function<void(DbConnection&, const Session&, std::int64_t receivedTicks,
                                           const std::vector<EventRecord>&)>;

  explicit EventStore(Db& db);
  void SetObserver(BatchObserver observer) { observer_ = std::move(observer); }

  // Stores the whole batch or nothing; returns the batch id.
  std::int64_t AddBatch(const Session& session, const std::vector<EventRecord>& events);
  // Every stored event in arrival order (batch, then position).
  std::vector<StoredEvent> All() const;
  void Clear();

 private:
  Db& db_;
  BatchObserver observer_;
};

}  // namespace orq_server
