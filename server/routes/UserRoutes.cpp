/*
 * Reads and writes the caller's profile data: properties, invite details and the install referrer.
 * Each route requires a login, and the user id comes from the session, so callers reach their own
 * profile. Property values travel to and from the store as JSON text, which is why both property
 * routes convert them. The base URL is a function called for each invite link.
 */
#include "server/routes/UserRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/routes/JsonBody.h"
#include "server/net/PercentEncoding.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/stores/UserProfileStore.h"

namespace orq_server {
namespace {

// Splits at commas and drops empty parts: "a,,b," gives "a" and "b", and an empty text gives an
// empty list. Blanks are kept as part of a name.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // start may equal the size after a trailing comma; substr still allows that and returns an empty
  // part.
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

void UserRoutes::Register(Router& router) {
  router.Post("/api/user/set", Access::Bearer, [this](RouteContext& ctx) {
    const auto body = JsonBody::Parse<nlohmann::ordered_json>(ctx.req.body);
    if (body.is_discarded() || !body.is_object()) {
      return Reply::Error(ctx.res, 400, "Properties must be a JSON object");
    }
    UserProfileStore::Properties properties;
    for (const auto& [name, value] : body.items()) {
      // Returning here leaves the profile untouched, since properties are saved only after the
      // loop has accepted them all.
      if (name.empty()) return Reply::Error(ctx.res, 400, "Property name is empty");
      // Stores the value as JSON text, so the string "5" keeps its quotes and stays distinct from
      // the number 5.
      properties.emplace_back(name, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    profiles_.SetProperties(ctx.session->userId, properties);
    Reply::Text(ctx.res, "1");
  });

  router.Get("/api/user/properties", Access::Bearer, [this](RouteContext& ctx) {
    const auto fields = SplitFields(ctx.req.get_param_value("fields"));
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, value] : profiles_.GetProperties(ctx.session->userId, fields)) {
      // Parsed back to a value first; adding the stored text directly would send it as a quoted
      // string.
      out[name] = nlohmann::ordered_json::parse(value, nullptr, false);
    }
    Reply::Json(ctx.res, out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  });

  router.Get("/api/user/inviteCode", Access::Bearer,
             [this](RouteContext& ctx) { Reply::Text(ctx.res, profiles_.InviteCode(ctx.session->userId)); });

  router.Get("/api/user/inviteCount", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, std::to_string(profiles_.InviteCount(ctx.session->userId)));
  });

  router.Get("/api/user/inviteLink", Access::Bearer, [this](RouteContext& ctx) {
    const std::string code = profiles_.InviteCode(ctx.session->userId);
    // %3D is an escaped "=", which keeps "inviteCode=" and the code together as the value of
    // referrer.
    Reply::Text(ctx.res, baseUrl_() + "/invite?referrer=inviteCode%3D" + code);
  });

  router.Get("/api/user/log/referrer", Access::Bearer, [this](RouteContext& ctx) {
    // Everything after "referrer=" belongs to it: a client that inserts the
    // referrer unescaped sends its own '&' and '=' too. The SDK percent-encodes
    // it; decoding once stores the text itself either way.
    const auto q = ctx.req.target.find('?');
    // Uses the raw target because parsed parameters would already be split at "&".
    const std::string query = q == std::string::npos ? std::string() : ctx.req.target.substr(q + 1);
    constexpr std::string_view kKey = "referrer=";
    // The key must open the query. "referrer=a%3Db&c=d" decodes to "a=b&c=d", while
    // "x=1&referrer=a" leaves the text empty.
    const std::string referrer =
        query.rfind(kKey, 0) == 0 ? PercentEncoding::Decode(std::string_view(query).substr(kKey.size())) : std::string();
    // Catches both a missing key and an empty value.
    if (referrer.empty()) return Reply::Error(ctx.res, 400, "referrer is missing");
    profiles_.LogReferrer(ctx.session->userId, referrer);
    Reply::Text(ctx.res, "1");
  });
}

}  // namespace orq_server
