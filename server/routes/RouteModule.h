#pragma once

namespace orq_server {

class Router;

// One group of endpoints (auth, config, events, ...). Each module adds its
// routes to the table; the server owns the modules for its whole run.
class RouteModule {
 public:
  virtual ~RouteModule() = default;
  virtual void Register(Router& router) = 0;
};

}  // namespace orq_server
