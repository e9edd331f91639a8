/*
 * Holds analytics events and renders each as one JSON object, the unit that
 * ORQRequestResolver::BatchBody joins into an array.
 */
#include "sdk/core/EventItem.h"

#include <nlohmann/json.hpp>

namespace orq {

EventItem::EventItem(std::string name) : eventName_(std::move(name)) {}
EventItem::EventItem(std::string name, std::vector<Parameter> params)
    : parameters(std::move(params)), eventName_(std::move(name)) {}

void EventItem::AddParameter(Parameter parameter) { parameters.push_back(std::move(parameter)); }

std::string EventItem::ToJson() const {
  nlohmann::ordered_json j;
  j["eventName"] = eventName_;
  // Created before the loop so an event without parameters still sends an empty object. p refers
  // into j, so no key may be added to j while p is in use.
  auto& p = j["parameters"] = nlohmann::ordered_json::object();
  for (const auto& param : parameters) p[param.name] = param.value;
  // Invalid UTF-8 from a caller must not make the whole batch unsendable.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
