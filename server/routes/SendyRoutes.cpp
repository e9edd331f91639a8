/*
 * Passes newsletter requests on to the subscriber store and answers with short texts. The routes
 * need a login and take the app id from the session, with the address from the path. Only
 * subscribing also hands over the user id; the other actions identify a subscriber by app and
 * address.
 */
#include "server/routes/SendyRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/routes/JsonBody.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/stores/SendyStore.h"

namespace orq_server {

void SendyRoutes::Register(Router& router) {
  router.Post(R"(/api/sendy/subscribe/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    // An empty request body is allowed and counts as no custom fields.
    std::string custom = "{}";
    if (!ctx.req.body.empty()) {
      const auto body = JsonBody::Parse<nlohmann::json>(ctx.req.body);
      if (body.is_discarded() || !body.is_object()) return Reply::Error(ctx.res, 400, "Custom fields must be an object");
      // One value that is not a string refuses the whole request before anything is stored.
      for (const auto& [key, value] : body.items()) {
        if (!value.is_string()) return Reply::Error(ctx.res, 400, "Custom field values must be texts");
      }
      // Serialised again from the parsed object, and nlohmann::json sorts keys: {"b":"2","a":"1"}
      // is passed on as {"a":"1","b":"2"}.
      custom = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    const bool ok = sendy_.Subscribe(ctx.session->appId, ctx.session->userId, ctx.req.matches[1].str(),
                                     ctx.req.get_param_value("name"), custom);
    Reply::Text(ctx.res, ok ? "1" : "0");
  });
  router.Get(R"(/api/sendy/unsubscribe/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, sendy_.Unsubscribe(ctx.session->appId, ctx.req.matches[1].str()) ? "1" : "0");
  });
  router.Get(R"(/api/sendy/subscribers/delete/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, sendy_.Delete(ctx.session->appId, ctx.req.matches[1].str()) ? "1" : "0");
  });
  router.Get(R"(/api/sendy/subscribers/status/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, std::to_string(sendy_.Status(ctx.session->appId, ctx.req.matches[1].str())));
  });
}

}  // namespace orq_server
