/*
 * Lets tests read and change the fault rules, request log and event store over HTTP. The handlers
 * work directly on the objects behind the references this class holds, so a change is seen by
 * whatever else shares them, and both they and this module must outlive the router's use of the
 * handlers. Replies are assembled in memory as complete JSON text before Reply gets them.
 */
#include "server/routes/AdminRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "server/stores/EventStore.h"
#include "server/net/FaultInjector.h"
#include "server/routes/Reply.h"
#include "server/net/RequestLog.h"
#include "server/routes/Router.h"

namespace orq_server {

void AdminRoutes::Register(Router& router) {
  router.Get("/__admin/faults", Access::Admin,
             [this](RouteContext& ctx) { Reply::Json(ctx.res, faults_.ToJsonText()); });

  router.Post("/__admin/faults", Access::Admin, [this](RouteContext& ctx) {
    try {
      faults_.SetFromJson(ctx.req.body);
    } catch (const std::invalid_argument& e) {
      // The return keeps rejected rules from reaching the success reply below, which echoes the
      // rules as they stand after the change.
      return Reply::Error(ctx.res, 400, e.what());
    }
    Reply::Json(ctx.res, faults_.ToJsonText());
  });

  router.Get("/__admin/requests", Access::Admin, [this](RouteContext& ctx) {
    std::string body = "[";
    for (const auto& line : log_.Lines()) {
      // The size is 1 while body holds just the bracket, so the first line gets no comma: lines a
      // and b become [a,b].
      if (body.size() > 1) body += ',';
      body += line;
    }
    body += ']';
    Reply::Json(ctx.res, body);
  });

  router.Get("/__admin/events", Access::Admin, [this](RouteContext& ctx) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : events_.All()) {
      nlohmann::ordered_json params = nlohmann::ordered_json::object();
      for (const auto& [name, value] : e.event.parameters) params[name] = value;
      out.push_back({{"batchId", e.batchId},
                     {"position", e.position},
                     {"userId", e.userId},
                     {"deviceId", e.deviceId},
                     {"receivedTicks", e.receivedTicks},
                     {"eventName", e.event.eventName},
                     {"parameters", std::move(params)}});
    }
    Reply::Json(ctx.res, out.dump());
  });

  router.Post("/__admin/reset", Access::Admin, [this](RouteContext& ctx) {
    faults_.Clear();
    log_.Clear();
    events_.Clear();
    Reply::Text(ctx.res, "1");
  });
}

}  // namespace orq_server
