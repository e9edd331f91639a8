/*
 * Answers the server's current tick count as decimal text; being public, the route needs no token
 * or session.
 */
#include "server/routes/TimeRoutes.h"

#include <string>

#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/Ticks.h"

namespace orq_server {

void TimeRoutes::Register(Router& router) {
  router.Get("/api/time/utctime", Access::Public,
             [](RouteContext& ctx) { Reply::Text(ctx.res, std::to_string(Ticks::Now())); });
}

}  // namespace orq_server
