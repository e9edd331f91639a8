/*
 * Logs a device in and gives it a session token. Both login paths share one handler, which turns
 * the body into a LoginIdentity, checks the appId against the settings, gets a user id from the
 * UserStore and then has the TokenStore issue a token for that user, app and device. A failed
 * check ends the request before either store is touched.
 */
#include "server/routes/AuthRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "server/routes/JsonBody.h"
#include "server/stores/Identity.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/ServerSettings.h"
#include "server/Ticks.h"
#include "server/stores/TokenStore.h"
#include "server/stores/UserStore.h"

namespace orq_server {
namespace {

// Cuts spaces, tabs and line breaks from both ends. For " ab " the first kept index is 1 and the
// last is 2, so substr(1, 2) gives "ab"; text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Missing keys keep the default, as the client's own reader does; a key of the wrong type is an error.
template <class T>
bool Field(const nlohmann::json& j, const char* key, T& out) {
  // A null value counts as missing, so out keeps what it held before the call.
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return true;
  // Checking the type first matters because get_to would throw on a mismatch; here the caller gets
  // false and can answer 400. A number such as 1.0 is a float in JSON terms and is refused for
  // integer fields.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else {
    if (!it->is_number_integer()) return false;
  }
  it->get_to(out);
  return true;
}

}  // namespace

void AuthRoutes::Register(Router& router) {
  auto login = [this](RouteContext& ctx) { Login(ctx); };
  router.Post("/api/auth/login", Access::Public, login);
  router.Post("/api/auth/sdk/login", Access::Public, login);
}

bool AuthRoutes::ParseIdentity(const std::string& body, LoginIdentity& out, std::string& error) {
  const auto j = JsonBody::Parse<nlohmann::json>(body);
  if (j.is_discarded() || !j.is_object()) {
    error = "Login body must be a JSON object";
    return false;
  }
  LoginIdentity id;
  if (!Field(j, "appId", id.appId) || !Field(j, "deviceId", id.deviceId) ||
      !Field(j, "version", id.version) || !Field(j, "os", id.os) || !Field(j, "pkName", id.pkName) ||
      !Field(j, "sdkVersion", id.sdkVersion)) {
    error = "Login field of the wrong type";
    return false;
  }
  // Trimming comes before the empty test, so an appId of blanks is refused, and the settings later
  // compare the trimmed form. deviceId and version are kept as sent.
  id.appId = Trim(id.appId);
  if (id.appId.empty() || id.deviceId.empty() || id.version.empty()) {
    error = "appId, deviceId and version are required";
    return false;
  }
  // Assigned last, so out is unchanged whenever false is returned.
  out = std::move(id);
  return true;
}

void AuthRoutes::Login(RouteContext& ctx) {
  LoginIdentity id;
  std::string error;
  if (!ParseIdentity(ctx.req.body, id, error)) return Reply::Error(ctx.res, 400, error);
  if (!settings_.AcceptsAppId(id.appId)) return Reply::Error(ctx.res, 403, "Unknown appId");

  // The user id has to exist before the token, since the session stored with the token carries it.
  const std::string userId = users_.Login(id);
  const std::string token =
      tokens_.Issue(Session{userId, id.appId, id.deviceId}, std::chrono::seconds(settings_.tokenTtlSeconds));
  const nlohmann::ordered_json body = {
      {"accessToken", token},
      {"utcTime", Ticks::Now()},
      {"userId", userId},
      {"logBatchSize", settings_.logBatchSize},
      {"delayTimeSendScore", settings_.delayTimeSendScore},
      {"delaySendTimePlay", settings_.delaySendTimePlay},
  };
  Reply::Json(ctx.res, body.dump());
}

}  // namespace orq_server
