#pragma once
#include <string>
#include <vector>

#include "sdk/core/Parameter.h"

namespace orq {

// One analytics event waiting for its batch.
class EventItem {
 public:
  explicit EventItem(std::string eventName);
  EventItem(std::string eventName, std::vector<Parameter> parameters);

  const std::string& eventName() const { return eventName_; }
  std::vector<Parameter> parameters;

  void AddParameter(Parameter parameter);
  // {"eventName":..,"parameters":{name:value,...}}; a repeated name keeps its
  // first position and the later value.
  std::string ToJson() const;

 private:
  std::string eventName_;
};

}  // namespace orq
