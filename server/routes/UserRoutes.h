#pragma once

#include <functional>
#include <string>

#include "server/routes/Router.h"

namespace orq_server {

class UserProfileStore;

// User properties, invite code / count / link and install referrers:
//   POST /api/user/set, GET /api/user/properties?fields=a,b,
//   GET /api/user/inviteCode, /api/user/inviteCount, /api/user/inviteLink,
//   GET /api/user/log/referrer?referrer=...
class UserRoutes : public RouteModule {
 public:
  UserRoutes(UserProfileStore& profiles, std::function<std::string()> baseUrl)
      : profiles_(profiles), baseUrl_(std::move(baseUrl)) {}
  void Register(Router& router) override;

 private:
  UserProfileStore& profiles_;
  std::function<std::string()> baseUrl_;
};

}  // namespace orq_server
