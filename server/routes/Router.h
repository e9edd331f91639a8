#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/stores/Identity.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orq_server {

class FaultInjector;
class TokenStore;

// What a route handler gets: the request, the response to fill and, on routes
// that need a login, the session of the bearer token.
struct RouteContext {
  const httplib::Request& req;
  httplib::Response& res;
  std::optional<Session> session;
};

// Who may call a route.
enum class Access {
  Public,  // anyone; faults apply
  Bearer,  // a valid "Authorization: Bearer <token>", else 401; faults apply first
  Admin,   // loopback callers only, else 403; faults never apply
};

using RouteHandler = std::function<void(RouteContext&)>;

// The route table. Patterns are httplib patterns (regular expressions matched
// against the whole path; groups land in req.matches). Every route runs the
// same pipeline: faults, then the access check, then the handler; a handler
// that throws answers 500.
class Router {
 public:
  struct Entry {
    std::string method;
    std::string pattern;
    Access access;
  };

  // Set on the response of a request whose connection must be dropped; the
  // server logs the request, removes the marker and cuts the connection.
  static constexpr const char* kDropMarker = "X-Orq-Fault";

  Router(httplib::Server& server, TokenStore& tokens, FaultInjector& faults);

  void Get(const std::string& pattern, Access access, RouteHandler handler);
  void Post(const std::string& pattern, Access access, RouteHandler handler);
  const std::vector<Entry>& Entries() const { return entries_; }

  // The token of an "Authorization: Bearer <token>" header, "" otherwise.
  static std::string BearerToken(const httplib::Request& req);
  static bool IsLoopback(const std::string& remoteAddr);

 private:
  void Add(const std::string& method, const std::string& pattern, Access access, RouteHandler handler);
  void Handle(Access access, const RouteHandler& handler, const httplib::Request& req,
              httplib::Response& res);
  // True when a fault answered (or dropped) the request.
  bool ApplyFaults(const httplib::Request& req, httplib::Response& res, const std::string& token);

  httplib::Server& server_;
  TokenStore& tokens_;
  FaultInjector& faults_;
  std::vector<Entry> entries_;
};

// One group of endpoints (auth, config, events, ...). Each module adds its
// routes to the table; the server owns the modules for its whole run.
class RouteModule {
 public:
  virtual ~RouteModule() = default;
  virtual void Register(Router& router) = 0;
};

}  // namespace orq_server
