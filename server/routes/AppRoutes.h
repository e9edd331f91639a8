#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class AppUpdateStore;

// POST /api/app/getUpdate (no login): the newer version for the caller's app
// and os as {"forceUpdate","version","message","link"}, or an empty body.
class AppRoutes : public RouteModule {
 public:
  explicit AppRoutes(AppUpdateStore& updates) : updates_(updates) {}
  void Register(Router& router) override;

 private:
  AppUpdateStore& updates_;
};

}  // namespace orq_server
