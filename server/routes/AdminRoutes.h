#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class EventStore;
class FaultInjector;
class RequestLog;

// Test controls under /__admin, registered only with --admin and answering
// loopback callers only:
//   GET/POST /__admin/faults   current rules / replace them ({"rules":[...]})
//   GET  /__admin/requests     the request log as a JSON array
//   GET  /__admin/events       the stored analytics events
//   POST /__admin/reset        clears faults, request log and stored events
class AdminRoutes : public RouteModule {
 public:
  AdminRoutes(FaultInjector& faults, RequestLog& log, EventStore& events)
      : faults_(faults), log_(log), events_(events) {}
  void Register(Router& router) override;

 private:
  FaultInjector& faults_;
  RequestLog& log_;
  EventStore& events_;
};

}  // namespace orq_server
