#pragma once
#include "sdk/analytics/PropertyPreset.h"
#include "sdk/analytics/PropertyValue.h"

namespace orq {

// One predefined user property and its value.
class Property {
 public:
  Property(PropertyPreset name, PropertyValue value) : name(name), value(std::move(value)) {}

  PropertyPreset name;
  PropertyValue value;
};

}  // namespace orq
