#include "server/routes/ConfigRoutes.h"

#include <nlohmann/json.hpp>

#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/ServerSettings.h"

namespace orq_server {

void ConfigRoutes::Register(Router& router) {
  // appId, deviceId and platform arrive in the query; the answer is the same for all.
  router.Get("/api/config", Access::Public, [this](RouteContext& ctx) {
    const nlohmann::ordered_json body = {{"environment", settings_.environment},
                                         {"data", settings_.configData}};
    Reply::Json(ctx.res, body.dump());
  });
}

}  // namespace orq_server
