#pragma once

#include "server/routes/RouteModule.h"

namespace orq_server {

// GET /api/time/utctime: the current UTC time in ticks as decimal text.
class TimeRoutes : public RouteModule {
 public:
  void Register(Router& router) override;
};

}  // namespace orq_server
