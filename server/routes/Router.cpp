/*
 * Registers routes with the HTTP server and runs the same steps around each handler. Get and Post
 * go through Add, which records the route and hands httplib a lambda that calls Handle for each
 * request. Handle checks access, lets ApplyFaults answer first on non-admin routes, and fills in
 * the session for bearer routes. The lambdas hold a pointer to the router, so it must outlive the
 * server's use of them.
 */
#include "server/routes/Router.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <iostream>

#include "server/net/FaultInjector.h"
#include "server/routes/Reply.h"
#include "server/stores/TokenStore.h"

namespace orq_server {
namespace {

// Fails in two ways for a client: the bytes \xff\xfe are not valid UTF-8, and the JSON after them
// is never closed.
constexpr char kGarbage[] = "<<garbage \xff\xfe>>{\"accessToken\": [";

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  // Text made of blanks alone has no first character to keep; without this return, substr would be
  // given npos and throw.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string DefaultMessage(int status) {
  switch (status) {
    case 401:
      return "Unauthorized";
    case 600:
      return "Server is under maintenance";
    default:
      return "Injected fault";
  }
}

}  // namespace

Router::Router(httplib::Server& server, TokenStore& tokens, FaultInjector& faults)
    : server_(server), tokens_(tokens), faults_(faults) {}

void Router::Get(const std::string& pattern, Access access, RouteHandler handler) {
  Add("GET", pattern, access, std::move(handler));
}

void Router::Post(const std::string& pattern, Access access, RouteHandler handler) {
  Add("POST", pattern, access, std::move(handler));
}

void Router::Add(const std::string& method, const std::string& pattern, Access access,
                 RouteHandler handler) {
  entries_.push_back({method, pattern, access});
  // The lambda owns the handler, since the caller's argument is gone by the time a request
  // arrives.
  auto run = [this, access, handler = std::move(handler)](const httplib::Request& req,
                                                          httplib::Response& res) {
    Handle(access, handler, req, res);
  };
  if (method == "GET") {
    server_.Get(pattern, run);
  } else {
    server_.Post(pattern, run);
  }
}

std::string Router::BearerToken(const httplib::Request& req) {
  const std::string value = Trim(req.get_header_value("Authorization"));
  constexpr std::string_view kScheme = "bearer ";
  // Requires at least one character after the seven of "bearer "; it also keeps the loop below
  // inside the string.
  if (value.size() <= kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    // The scheme is matched in any letter case. The cast is needed because tolower is undefined
    // for negative char values.
    if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) return {};
  }
  return Trim(value.substr(kScheme.size()));
}

bool Router::IsLoopback(const std::string& remoteAddr) {
  // The third form is the IPv4 loopback address as a dual-stack IPv6 socket reports it. The match
  // is on exact text, so other loopback addresses are refused.
  return remoteAddr == "127.0.0.1" || remoteAddr == "::1" || remoteAddr == "::ffff:127.0.0.1";
}

void Router::Handle(Access access, const RouteHandler& handler, const httplib::Request& req,
                    httplib::Response& res) {
  try {
    // The session starts empty and is filled only for bearer routes, so public and admin handlers
    // must not dereference it.
    RouteContext ctx{req, res, std::nullopt};
    if (access == Access::Admin) {
      if (!IsLoopback(req.remote_addr)) return Reply::Error(res, 403, "Forbidden");
    } else {
      const std::string token = BearerToken(req);
      // Runs before the token lookup, so an injected fault can also hit requests with a missing or
      // expired token.
      if (ApplyFaults(req, res, token)) return;
      if (access == Access::Bearer) {
        ctx.session = tokens_.Find(token);
        if (!ctx.session) return Reply::Error(res, 401, "Unauthorized");
      }
    }
    handler(ctx);
  } catch (const std::exception& e) {
    // The cause goes to the log only; the client gets a general message.
    std::cerr << "orq-server: " << req.method << ' ' << req.path << " failed: " << e.what() << '\n';
    Reply::Error(res, 500, "Internal server error");
  }
}

bool Router::ApplyFaults(const httplib::Request& req, httplib::Response& res, const std::string& token) {
  const FaultDecision decision = faults_.Decide(req.method, req.path, token);
  // The delay is separate from the action: a rule with latency alone slows the request, which then
  // carries on normally.
  if (decision.latencyMs > 0) faults_.Sleep(std::chrono::milliseconds(decision.latencyMs));
  if (!decision.action) return false;
  const FaultRule& rule = *decision.action;
  switch (rule.action) {
    case FaultRule::Action::Status:
      // A rule's own body is sent as it is; without one the client gets the usual error record,
      // with a default message if the rule has none.
      if (rule.body) {
        res.status = rule.status;
        res.set_content(*rule.body, rule.contentType.empty() ? "text/plain" : rule.contentType.c_str());
      } else {
        Reply::Error(res, rule.status, rule.message.empty() ? DefaultMessage(rule.status) : rule.message);
      }
      return true;
    case FaultRule::Action::Garbage:
      res.status = 200;
      res.set_content(rule.body ? *rule.body : std::string(kGarbage),
                      rule.contentType.empty() ? "application/json" : rule.contentType.c_str());
      return true;
    case FaultRule::Action::Drop:
      // The server cuts the connection once the request is logged (see kDropMarker).
      // Should the socket not be found, the failing provider still aborts the
      // reply after its headers.
      res.set_header(kDropMarker, "drop");
      res.set_content_provider(
          1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    case FaultRule::Action::None:
      break;
  }
  return false;
}

}  // namespace orq_server
