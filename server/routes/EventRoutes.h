#pragma once

#include <string>
#include <vector>

#include "server/stores/EventStore.h"
#include "server/routes/Router.h"

namespace orq_server {

struct RouteContext;
struct ServerSettings;
class EventStore;

// POST /api/analytic/log/eventbatch (and /api/analytic/log/event/batch): stores
// a batch of analytics events for the logged-in device.
class EventRoutes : public RouteModule {
 public:
  EventRoutes(const ServerSettings& settings, EventStore& events) : settings_(settings), events_(events) {}
  void Register(Router& router) override;

  // [{"eventName": "...", "parameters": {"k": "v", ...}}, ...] with the
  // parameters in wire order. False with the reason on a malformed batch.
  static bool ParseBatch(const std::string& body, std::vector<EventRecord>& out, std::string& error);

 private:
  void PostBatch(RouteContext& ctx);

  const ServerSettings& settings_;
  EventStore& events_;
};

}  // namespace orq_server
