/*
 * Registers one public GET route that answers with the current tick count as decimal text, read
 * anew per request.
 */
#include "server/TimeRoutes.h"

#include <string>

#include "server/Reply.h"
#include "server/Router.h"
#include "server/Ticks.h"

namespace orq_server {

void TimeRoutes::Register(Router& router) {
  router.Get("/api/time/utctime", Access::Public,
             [](RouteContext& ctx) { Reply::Text(ctx.res, std::to_string(Ticks::Now())); });
}

}  // namespace orq_server
