/*
 * Answers an app's question whether a newer version exists. The handler checks the request body,
 * asks the AppUpdateStore, and sends either the update as JSON or an empty text when the store has
 * none.
 */
#include "server/routes/AppRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/stores/AppUpdateStore.h"
#include "server/routes/JsonBody.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"

namespace orq_server {

void AppRoutes::Register(Router& router) {
  router.Post("/api/app/getUpdate", Access::Public, [this](RouteContext& ctx) {
    const auto body = JsonBody::Parse<nlohmann::json>(ctx.req.body);
    // The order matters: value() throws on a non-object, so that case is ruled out first. A
    // missing key becomes null and fails its type test like a wrong value.
    if (body.is_discarded() || !body.is_object() || !body.value("appId", nlohmann::json()).is_string() ||
        !body.value("os", nlohmann::json()).is_number_integer() ||
        !body.value("version", nlohmann::json()).is_string()) {
      return Reply::Error(ctx.res, 400, "Expected {appId, os, version, lang, sdkVersion}");
    }
    // Unlike the three fields above, lang is optional: when it is missing or not a string, "en" is
    // used instead of refusing the request.
    const auto lang = body.value("lang", nlohmann::json());
    const auto update = updates_.Find(body["appId"].get<std::string>(), body["os"].get<int>(),
                                      body["version"].get<std::string>(),
                                      lang.is_string() ? lang.get<std::string>() : std::string("en"));
    if (!update) return Reply::Text(ctx.res, "");
    const nlohmann::ordered_json out = {{"forceUpdate", update->forceUpdate},
                                        {"version", update->version},
                                        {"message", update->message},
                                        {"link", update->link}};
    Reply::Json(ctx.res, out.dump());
  });
}

}  // namespace orq_server
