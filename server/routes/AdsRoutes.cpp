/*
 * Serves ad campaigns, records what users did with them and hands out the media files, all from
 * the AdsStore. Query and body values are checked here first, and a bad one is answered with 400
 * before the store is asked. CampaignJson builds the reply for both campaign routes and signals
 * "no campaign" with an empty string, which the handlers turn into an empty text reply.
 */
#include "server/routes/AdsRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/stores/AdsStore.h"
#include "server/routes/JsonBody.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"

namespace orq_server {
namespace {

using Json = nlohmann::ordered_json;

// 1..7 from ?type=, 0 otherwise.
int TypeParam(const httplib::Request& req) {
  // A missing parameter reads as empty text and so gives 0, as do "0", "8" and "12"; "3" gives '3'
  // - '0' = 3.
  const std::string t = req.get_param_value("type");
  if (t.size() != 1 || t[0] < '1' || t[0] > '7') return 0;
  return t[0] - '0';
}

}  // namespace

std::string AdsRoutes::CampaignJson(int type) {
  const auto campaign = ads_.Pick(type);
  // An empty result is unambiguous, because a dumped JSON object has at least its two braces.
  if (!campaign) return {};
  Json ads = Json::array();
  for (const auto& item : campaign->ads) {
    // Media kept on this server are listed by path; the client needs the full address.
    const std::string url = !item.url.empty() && item.url[0] == '/' ? baseUrl_() + item.url : item.url;
    ads.push_back({{"type", item.type}, {"url", url}, {"name", item.name}, {"installLink", item.installLink}});
  }
  const Json out = {{"id", campaign->id}, {"ads", std::move(ads)}, {"pknId", campaign->pknId}};
  // Invalid UTF-8 in a stored text is replaced by the U+FFFD character; the default handler would
  // throw instead.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AdsRoutes::Register(Router& router) {
  router.Get("/api/ads/request", Access::Bearer, [this](RouteContext& ctx) {
    const std::string body = CampaignJson(0);
    body.empty() ? Reply::Text(ctx.res, "") : Reply::Json(ctx.res, body);
  });
  router.Get("/api/ads/load", Access::Bearer, [this](RouteContext& ctx) {
    const int type = TypeParam(ctx.req);
    // 0 must stop here: passed on, it would ask CampaignJson for the same pick as
    // /api/ads/request.
    if (type == 0) return Reply::Error(ctx.res, 400, "type must be 1 to 7");
    const std::string body = CampaignJson(type);
    body.empty() ? Reply::Text(ctx.res, "") : Reply::Json(ctx.res, body);
  });
  router.Post("/api/ads/interact", Access::Bearer, [this](RouteContext& ctx) {
    const auto j = JsonBody::Parse<Json>(ctx.req.body);
    // The object test comes first because value() throws on anything else, including a discarded
    // parse. A missing key yields null, which then fails its type test.
    if (!j.is_object() || !j.value("campId", Json()).is_string() || !j.value("act", Json()).is_number_integer() ||
        !j.value("type", Json()).is_number_integer()) {
      return Reply::Error(ctx.res, 400, "Expected {\"campId\", \"act\", \"type\"}");
    }
    const int act = j["act"].get<int>(), type = j["type"].get<int>();
    if ((act != 1 && act != 2) || type < 1 || type > 7) return Reply::Error(ctx.res, 400, "act or type out of range");
    const bool ok = ads_.Record(ctx.session->userId, j["campId"].get<std::string>(), act, type);
    Reply::Text(ctx.res, ok ? "1" : "0");
  });
  router.Get("/api/ads/getAdSource", Access::Bearer, [this](RouteContext& ctx) {
    const int type = TypeParam(ctx.req);
    if (type == 0) return Reply::Error(ctx.res, 400, "type must be 1 to 7");
    Reply::Text(ctx.res, std::to_string(ads_.Source(type)));
  });
  // The pattern takes one path segment, so a name containing a slash does not match.
  router.Get(R"(/api/ads/media/([^/]+))", Access::Public, [this](RouteContext& ctx) {
    const auto media = ads_.MediaNamed(ctx.req.matches[1].str());
    if (!media) return Reply::Error(ctx.res, 404, "No such media file");
    ctx.res.status = 200;
    ctx.res.set_content(media->bytes, media->contentType.empty() ? "application/octet-stream"
                                                                 : media->contentType.c_str());
  });
}

}  // namespace orq_server
