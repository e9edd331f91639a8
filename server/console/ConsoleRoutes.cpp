/*
 * Serves the console's pages and its JSON API, and handles sign-in, sessions and auditing. Each
 * request first passes the address check in Reachable. Endpoints added through Read and Change
 * then go through Guarded, which requires a session and, for changes, a matching CSRF token before
 * the handler runs. Login opens the session and hands out both the cookie and the token that later
 * calls need.
 */
#include "server/console/ConsoleRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <openssl/crypto.h>

#include <iostream>

#include "server/console/ConsoleSignIn.h"
#include "server/routes/Router.h"
#include "server/TextFile.h"

namespace orq_server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Called for page files and API replies alike. no-store keeps browsers and proxies from holding on
// to operator data.
void SetCommonHeaders(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Referrer-Policy", "no-referrer");
  // Pages load only what the server itself serves.
  res.set_header("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'; form-action 'self'");
}

void JsonReply(httplib::Response& res, const json& body, int status = 200) {
  SetCommonHeaders(res);
  res.status = status;
  // The replace handler swaps invalid UTF-8 for a replacement character. With the default handler,
  // dump would throw on such text, which can come from stored names or details.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void JsonError(httplib::Response& res, int status, const std::string& message) {
  JsonReply(res, {{"error", message}}, status);
}

// Walks the semicolon-separated parts and returns the text after the equals sign, or an empty
// string if the name is absent. With name k, the header "a=1; k=xy" gives xy.
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  const std::string header = req.get_header_value("Cookie");
  std::size_t pos = 0;
  while (pos < header.size()) {
    auto end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    const auto b = part.find_first_not_of(' ');
    if (b != std::string::npos) part = part.substr(b);
    // The length test comes first so that the index is in range, and the equals sign keeps k from
    // matching a cookie called k2.
    if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 && part[name.size()] == '=') {
      return part.substr(name.size() + 1);
    }
    pos = end + 1;
  }
  return {};
}

// An empty value never matches, so a missing header fails even against an empty token. Sizes must
// agree before CRYPTO_memcmp, which reads the same number of bytes from both and takes a time
// independent of their content.
bool SameSecret(const std::string& a, const std::string& b) {
  return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// HttpOnly hides the cookie from page scripts, which is why the CSRF token travels separately in
// JSON bodies. A maximum age of 0 makes the browser drop the cookie, as logout does.
std::string CookieHeader(const std::string& value, long long maxAgeSeconds, bool secure) {
  return std::string(ConsoleRoutes::kCookie) + "=" + value + "; Path=/console; Max-Age=" +
         std::to_string(maxAgeSeconds) + "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

}  // namespace

// The handlers registered here capture this, so the object must stay alive and in place for as
// long as the server can call them.
ConsoleRoutes::ConsoleRoutes(httplib::Server& http, Db& db, Config config)
    : http_(http), config_(std::move(config)), audit_(db), throttle_(config_.throttle) {
  http_.Get("/console", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Reachable(req, res)) return;
    res.set_redirect("/console/");
  });
  const struct {
    const char* path;
    const char* file;
    const char* type;
  } kPages[] = {
      {"/console/", "index.html", "text/html; charset=utf-8"},
      {"/console/console.js", "console.js", "text/javascript; charset=utf-8"},
      {"/console/reports.js", "reports.js", "text/javascript; charset=utf-8"},
      {"/console/players.js", "players.js", "text/javascript; charset=utf-8"},
      {"/console/liveops.js", "liveops.js", "text/javascript; charset=utf-8"},
      {"/console/console.css", "console.css", "text/css; charset=utf-8"},
  };
  for (const auto& page : kPages) {
    // Copied into strings and captured by value, since the handler runs long after this loop and
    // its table are gone.
    const std::string file = config_.pagesDir + "/" + page.file;
    const std::string type = page.type;
    http_.Get(page.path, [this, file, type](const httplib::Request& req, httplib::Response& res) {
      if (Reachable(req, res)) ServeFile(file, type.c_str(), res);
    });
  }
  http_.Get("/console/lib/chart.js", [this](const httplib::Request& req, httplib::Response& res) {
    if (Reachable(req, res)) ServeFile(config_.chartJsFile, "text/javascript; charset=utf-8", res);
  });

  // Login and the session query are registered directly, not through Change or Read, because a
  // caller may not have a session yet.
  http_.Post("/console/api/login", [this](const httplib::Request& req, httplib::Response& res) {
    if (Reachable(req, res)) Login(req, res);
  });
  http_.Get("/console/api/session", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Reachable(req, res)) return;
    const auto session = sessions_.Find(CookieValue(req, kCookie), Clock::now());
    if (!session) return JsonError(res, 401, "not signed in");
    JsonReply(res, {{"operator", session->operatorName}, {"csrfToken", session->csrfToken}});
  });
  // Registered as a change, so signing out also needs the CSRF token.
  Change("logout", [this](Call& call) {
    sessions_.Close(CookieValue(call.req, kCookie));
    call.audit("logout", "");
    call.res.set_header("Set-Cookie", CookieHeader("", 0, config_.secureCookie));
    JsonReply(call.res, {{"ok", true}});
  });
  Read("audit", [this](Call& call) {
    json rows = json::array();
    for (const auto& e : audit_.Latest(200)) {
      rows.push_back({{"id", e.id}, {"atTicks", e.atTicks}, {"operator", e.operatorName}, {"address", e.address},
                      {"action", e.action}, {"detail", e.detail}});
    }
    JsonReply(call.res, rows);
  });
}

// For text that is already serialized. It is sent as it stands, so the caller must pass valid
// JSON.
void ConsoleRoutes::ReplyJson(httplib::Response& res, const std::string& jsonText, int status) {
  SetCommonHeaders(res);
  res.status = status;
  res.set_content(jsonText, "application/json");
}

// On refusal the 403 reply is already written, so callers must return without touching the
// response. The check uses the connection's peer address, not a forwarded header.
bool ConsoleRoutes::Reachable(const httplib::Request& req, httplib::Response& res) const {
  if (config_.anyAddress || Router::IsLoopback(req.remote_addr)) return true;
  JsonError(res, 403, "the console answers loopback callers only");
  return false;
}

void ConsoleRoutes::ServeFile(const std::string& path, const char* type, httplib::Response& res) const {
  std::string body;
  try {
    // Read on each request, so an edited page shows up without a restart. A read that throws is
    // answered with 404, whatever the cause.
    body = TextFile::Read(path);
  } catch (const std::exception&) {
    return JsonError(res, 404, "not found");
  }
  SetCommonHeaders(res);
  res.set_content(body, type);
}

void ConsoleRoutes::Login(const httplib::Request& req, httplib::Response& res) {
  const std::string& address = req.remote_addr;
  const auto now = Clock::now();
  // Checked before the costly password hash, so an address that must wait gets a 429 even with the
  // right password.
  if (const auto wait = throttle_.WaitFor(address, now); wait.count() > 0) {
    res.set_header("Retry-After", std::to_string(wait.count()));
    return JsonError(res, 429, "too many failed sign-ins; try again in " + std::to_string(wait.count()) + " s");
  }
  // Parsing does not throw here. Malformed text gives a discarded value, which is not an object
  // and so ends in the 400 below.
  const auto body = json::parse(req.body, nullptr, false);
  if (!body.is_object() || !body.contains("password") || !body["password"].is_string()) {
    return JsonError(res, 400, "expected {\"name\": ..., \"password\": ...}");
  }
  std::string name = body.value("name", std::string("operator"));
  // The name is only a label for the session and the audit log. An empty one, or one over 64
  // bytes, becomes operator.
  if (name.empty() || name.size() > 64) name = "operator";
  if (!ConsolePassword::Verify(config_.passwordHash, body["password"].get<std::string>())) {
    throttle_.Failed(address, now);
    audit_.Record(name, address, "login_failed");
    return JsonError(res, 401, "wrong password");
  }
  throttle_.Succeeded(address);
  // Open returns just the cookie value, so the new session is looked up with the same time to get
  // its CSRF token.
  const std::string cookie = sessions_.Open(name, now);
  const auto session = sessions_.Find(cookie, now);
  audit_.Record(name, address, "login");
  res.set_header("Set-Cookie", CookieHeader(cookie, sessions_.Lifetime().count(), config_.secureCookie));
  JsonReply(res, {{"operator", name}, {"csrfToken", session->csrfToken}});
}

void ConsoleRoutes::Read(const std::string& path, Handler handler) {
  http_.Get("/console/api/" + path, [this, handler = std::move(handler)](const httplib::Request& req,
                                                                          httplib::Response& res) {
    Guarded(false, handler, req, res);
  });
}

void ConsoleRoutes::Change(const std::string& path, Handler handler) {
  http_.Post("/console/api/" + path, [this, handler = std::move(handler)](const httplib::Request& req,
                                                                           httplib::Response& res) {
    Guarded(true, handler, req, res);
  });
}

// The checks run in order: address, session, then the token for changes. The first that fails
// writes the reply, and the handler is not called.
void ConsoleRoutes::Guarded(bool change, const Handler& handler, const httplib::Request& req,
                            httplib::Response& res) {
  if (!Reachable(req, res)) return;
  const auto session = sessions_.Find(CookieValue(req, kCookie), Clock::now());
  if (!session) return JsonError(res, 401, "not signed in");
  if (change && !SameSecret(req.get_header_value(kCsrfHeader), session->csrfToken)) {
    return JsonError(res, 403, "missing or wrong CSRF token");
  }
  // The audit callback fills in operator and address itself, so handlers pass only an action and a
  // detail. It captures by reference and must not be kept beyond this call.
  Call call{req, res, session->operatorName,
            [&](const std::string& action, const std::string& detail) {
              audit_.Record(session->operatorName, req.remote_addr, action, detail);
            }};
  try {
    handler(call);
    // Replies made through ReplyJson already carry these headers. The test avoids adding them
    // twice while covering handlers that wrote their own response.
    if (res.get_header_value("Cache-Control").empty()) SetCommonHeaders(res);
  } catch (const std::invalid_argument& e) {
    JsonError(res, 400, e.what());
  } catch (const std::exception& e) {
    // The path only: bodies and cookies stay out of the log.
    std::cerr << "orq-server: console " << req.method << ' ' << req.path << " failed: " << e.what() << '\n';
    JsonError(res, 500, "internal error");
  }
}

}  // namespace orq_server
