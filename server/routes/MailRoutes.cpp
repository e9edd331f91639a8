/*
 * Connects the mailbox endpoints to the mail store and turns its results into plain text or JSON.
 * Each route requires a bearer login, so the handlers can read the session without checking it
 * first. The user id comes from that session and not from the request, while the path supplies the
 * mail id or trigger.
 */
#include "server/routes/MailRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/routes/JsonBody.h"
#include "server/stores/MailStore.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"

namespace orq_server {
namespace {

using Json = nlohmann::ordered_json;

// The nested pairs become one JSON object, and ordered_json keeps the keys in the order written
// here.
Json MailJson(const MailStore::Mail& m) {
  return {{"id", m.id},           {"title", m.title},         {"body", m.body},       {"type", m.type},
          {"reward", m.reward},   {"rewardType", m.rewardType}, {"link", m.link},     {"createdAt", m.createdAt},
          {"expiredAt", m.expiredAt}, {"read", m.read},        {"used", m.used},       {"metaData", m.metaData}};
}

}  // namespace

void MailRoutes::Register(Router& router) {
  router.Get("/api/mail/count/all", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, std::to_string(mails_.Count(ctx.session->userId, ctx.session->appId)));
  });
  router.Get("/api/mail/all", Access::Bearer, [this](RouteContext& ctx) {
    std::string lang = ctx.req.get_param_value("lang");
    // A missing and an empty lang both arrive as an empty string, so both select English.
    if (lang.empty()) lang = "en";
    Json out = Json::array();
    for (const auto& m : mails_.List(ctx.session->userId, ctx.session->appId, lang)) out.push_back(MailJson(m));
    // Bytes that are not valid UTF-8 are replaced, because a strict dump would throw on them and
    // lose the whole list.
    Reply::Json(ctx.res, out.dump(-1, ' ', false, Json::error_handler_t::replace));
  });
  router.Get(R"(/api/mail/read/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, std::to_string(mails_.Read(ctx.session->userId, ctx.req.matches[1].str())));
  });
  router.Get(R"(/api/mail/use/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    Reply::Text(ctx.res, std::to_string(mails_.Use(ctx.session->userId, ctx.req.matches[1].str())));
  });
  router.Get(R"(/api/mail/processInput/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    // Tests for presence, not content: "?inputValue=" passes and submits an empty text.
    if (!ctx.req.has_param("inputValue")) return Reply::Error(ctx.res, 400, "inputValue is missing");
    Reply::Text(ctx.res, std::to_string(mails_.SubmitInput(ctx.session->userId, ctx.req.matches[1].str(),
                                                            ctx.req.get_param_value("inputValue"))));
  });
  router.Get(R"(/api/mail/activated/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    // The path group is a trigger here, and the store's yes/no result leaves only "1" or "0" as
    // answers.
    const bool known = mails_.Activate(ctx.session->userId, ctx.session->appId, ctx.req.matches[1].str());
    Reply::Text(ctx.res, known ? "1" : "0");
  });
  router.Post("/api/mail/delete", Access::Bearer, [this](RouteContext& ctx) {
    const auto body = JsonBody::Parse<Json>(ctx.req.body);
    if (!body.is_array()) return Reply::Error(ctx.res, 400, "Expected a JSON array of mail ids");
    std::vector<std::string> ids;
    for (const auto& id : body) {
      // Ids are checked before the store is called, so one bad element means nothing is deleted.
      if (!id.is_string()) return Reply::Error(ctx.res, 400, "Mail ids must be texts");
      ids.push_back(id.get<std::string>());
    }
    mails_.Delete(ctx.session->userId, ids);
    Reply::Text(ctx.res, "1");
  });
}

}  // namespace orq_server
