#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace orq_server
