#pragma once

#include <string>

#include "server/Ticks.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"

namespace orq_server {

// GET /api/time/utctime: the current UTC time in ticks as decimal text.
class TimeRoutes : public RouteModule {
 public:
  void Register(Router& router) override {
    router.Get("/api/time/utctime", Access::Public,
               [](RouteContext& ctx) { Reply::Text(ctx.res, std::to_string(Ticks::Now())); });
  }
};

}  // namespace orq_server
