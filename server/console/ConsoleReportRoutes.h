#pragma once

#include "server/console/ConsolePlayers.h"
#include "server/console/ConsoleReports.h"

namespace httplib {
struct Request;
}

namespace orq_server {

class ConsoleRoutes;

// GET /console/api/overview, progression and choices; filters from the query:
// app, version, from and to (YYYY-MM-DD, inclusive).
class ConsoleReportRoutes {
 public:
  static void Register(ConsoleRoutes& console, const ConsoleReports& reports, const ConsolePlayers& players);
  // Throws std::invalid_argument (a 400) on a malformed date.
  static ConsoleReports::Filter FilterOf(const httplib::Request& req);
};

}  // namespace orq_server
