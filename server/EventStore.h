#pragma once

#include <cstdint>
#include <vector>

#include "server/EventRecord.h"
#include "server/Session.h"

namespace orq_server {

class Db;

// Analytics batches: one row per batch, per event and per parameter.
class EventStore {
 public:
  explicit EventStore(Db& db);

  // Stores the whole batch or nothing; returns the batch id.
  std::int64_t AddBatch(const Session& session, const std::vector<EventRecord>& events);
  // Every stored event in arrival order (batch, then position).
  std::vector<StoredEvent> All() const;
  void Clear();

 private:
  Db& db_;
};

}  // namespace orq_server
