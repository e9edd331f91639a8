#pragma once

#include <string>

#include "server/routes/Router.h"

namespace orq_server {

struct LoginIdentity;
struct RouteContext;
struct ServerSettings;
class TokenStore;
class UserStore;

// POST /api/auth/login (and /api/auth/sdk/login): issues a bearer token for
// the device and hands back the server time and the client tunables.
class AuthRoutes : public RouteModule {
 public:
  AuthRoutes(const ServerSettings& settings, UserStore& users, TokenStore& tokens)
      : settings_(settings), users_(users), tokens_(tokens) {}
  void Register(Router& router) override;

  // Reads the login body; false with the reason when it is not a valid identity.
  static bool ParseIdentity(const std::string& body, LoginIdentity& out, std::string& error);

 private:
  void Login(RouteContext& ctx);

  const ServerSettings& settings_;
  UserStore& users_;
  TokenStore& tokens_;
};

}  // namespace orq_server
