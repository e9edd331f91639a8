/*
 * Receives batches of analytics events and stores them under the caller's session. Both paths lead
 * to PostBatch, which lets ParseBatch turn the body into records, checks their number against the
 * settings and passes them to the EventStore in one call. A batch is taken whole or not at all:
 * one bad event refuses the others with it.
 */
#include "server/routes/EventRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/stores/EventStore.h"
#include "server/routes/JsonBody.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/ServerSettings.h"

namespace orq_server {

void EventRoutes::Register(Router& router) {
  auto post = [this](RouteContext& ctx) { PostBatch(ctx); };
  router.Post("/api/analytic/log/eventbatch", Access::Bearer, post);
  router.Post("/api/analytic/log/event/batch", Access::Bearer, post);
}

bool EventRoutes::ParseBatch(const std::string& body, std::vector<EventRecord>& out, std::string& error) {
  // ordered_json keeps the parameters in the order they were sent.
  const auto j = JsonBody::Parse<nlohmann::ordered_json>(body);
  // A discarded parse, from bad JSON or too deep nesting, gets the same error as JSON that is not
  // an array.
  if (j.is_discarded() || !j.is_array()) {
    error = "Event batch must be a JSON array";
    return false;
  }
  std::vector<EventRecord> events;
  events.reserve(j.size());
  for (const auto& item : j) {
    // find is called on objects alone; for another item name is just a placeholder, and the
    // is_object test below fails before it is used.
    auto name = item.is_object() ? item.find("eventName") : item.end();
    if (!item.is_object() || name == item.end() || !name->is_string() || name->get<std::string>().empty()) {
      error = "Every event needs a non-empty eventName";
      return false;
    }
    EventRecord e;
    e.eventName = name->get<std::string>();
    // Missing or null parameters are allowed and leave the event with an empty list.
    if (auto params = item.find("parameters"); params != item.end() && !params->is_null()) {
      if (!params->is_object()) {
        error = "parameters must be an object";
        return false;
      }
      for (const auto& [key, value] : params->items()) {
        // Arrays and objects are refused, while scalars become text: 3 gives "3", true gives
        // "true" and null gives an empty string.
        if (value.is_structured()) {
          error = "parameter values must be texts";
          return false;
        }
        // The client sends every value as a string; other scalars are kept as their JSON text.
        e.parameters.emplace_back(key, value.is_string() ? value.get<std::string>()
                                                         : value.is_null() ? std::string() : value.dump());
      }
    }
    events.push_back(std::move(e));
  }
  // Reached after the last event passed, so a caller that gets false finds out as it was.
  out = std::move(events);
  return true;
}

void EventRoutes::PostBatch(RouteContext& ctx) {
  std::vector<EventRecord> events;
  std::string error;
  if (!ParseBatch(ctx.req.body, events, error)) return Reply::Error(ctx.res, 400, error);
  if (events.size() > static_cast<std::size_t>(settings_.maxEventsPerBatch)) {
    return Reply::Error(ctx.res, 413, "Too many events in one batch");
  }
  // An empty array is a valid batch: it is answered with "1" without calling the store.
  if (!events.empty()) events_.AddBatch(*ctx.session, events);
  Reply::Text(ctx.res, "1");
}

}  // namespace orq_server
