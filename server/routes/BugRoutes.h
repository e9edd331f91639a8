#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class BugReportStore;

// POST /api/bugs/log: a multipart form with "name", "bugContent" and any
// number of "files" parts; stores the report with its files.
class BugRoutes : public RouteModule {
 public:
  static constexpr int kMaxFiles = 16;

  explicit BugRoutes(BugReportStore& bugs) : bugs_(bugs) {}
  void Register(Router& router) override;

 private:
  BugReportStore& bugs_;
};

}  // namespace orq_server
