#pragma once

#include <optional>

#include "server/stores/Session.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace orq_server {

// What a route handler gets: the request, the response to fill and, on routes
// that need a login, the session of the bearer token.
struct RouteContext {
  const httplib::Request& req;
  httplib::Response& res;
  std::optional<Session> session;
};

}  // namespace orq_server
