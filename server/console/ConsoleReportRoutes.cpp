/*
 * Connects the read-only report and player pages to the console's GET endpoints. Each handler is
 * registered through Read, so the session check runs first, then query parameters are turned into
 * arguments and the resulting JSON is sent back as text.
 */
#include "server/console/ConsoleReportRoutes.h"

#include <httplib.h>

#include <stdexcept>

#include "server/console/ConsoleDay.h"
#include "server/console/ConsoleRoutes.h"

namespace orq_server {

ConsoleReports::Filter ConsoleReportRoutes::FilterOf(const httplib::Request& req) {
  ConsoleReports::Filter f;
  f.app = req.get_param_value("app");
  f.version = req.get_param_value("version");
  // The pointers lead into f, so one loop fills both day fields.
  for (auto [key, day] : {std::pair{"from", &f.fromDay}, std::pair{"to", &f.toDay}}) {
    const std::string text = req.get_param_value(key);
    // A missing parameter also reads as empty, and the field then keeps its wide default, which
    // leaves that end of the range open.
    if (text.empty()) continue;
    const auto parsed = ConsoleDay::Parse(text);
    if (!parsed) throw std::invalid_argument(std::string(key) + ": expected a date YYYY-MM-DD");
    *day = *parsed;
  }
  return f;
}

void ConsoleReportRoutes::Register(ConsoleRoutes& console, const ConsoleReports& reports,
                                   const ConsolePlayers& players) {
  // The handlers are stored and run later but capture by reference, so players and reports must
  // outlive the server's request handling.
  console.Read("player", [&players](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, players.Find(call.req.get_param_value("q")).dump());
  });
  console.Read("overview", [&reports](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, reports.Overview(FilterOf(call.req)).dump());
  });
  console.Read("progression", [&reports](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, reports.Progression(FilterOf(call.req)).dump());
  });
  console.Read("economy", [&reports](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, reports.Economy(FilterOf(call.req)).dump());
  });
  console.Read("ads", [&reports](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, reports.Ads(FilterOf(call.req)).dump());
  });
  console.Read("choices", [&reports](ConsoleRoutes::Call& call) {
    ConsoleRoutes::ReplyJson(call.res, reports.Choices().dump());
  });
}

}  // namespace orq_server
