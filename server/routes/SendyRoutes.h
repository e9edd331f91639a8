#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class SendyStore;

// Newsletter: POST /api/sendy/subscribe/{email}[?name=], GET /api/sendy/unsubscribe/{email},
// GET /api/sendy/subscribers/delete/{email}, GET /api/sendy/subscribers/status/{email}.
// Actions answer "1" when done and "0" when refused (bad address, unknown subscriber).
class SendyRoutes : public RouteModule {
 public:
  explicit SendyRoutes(SendyStore& sendy) : sendy_(sendy) {}
  void Register(Router& router) override;

 private:
  SendyStore& sendy_;
};

}  // namespace orq_server
