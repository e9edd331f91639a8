#pragma once

#include "server/routes/Router.h"

namespace orq_server {

struct ServerSettings;

// GET /api/config: the environment the client should use and the opaque data text.
class ConfigRoutes : public RouteModule {
 public:
  explicit ConfigRoutes(const ServerSettings& settings) : settings_(settings) {}
  void Register(Router& router) override;

 private:
  const ServerSettings& settings_;
};

}  // namespace orq_server
