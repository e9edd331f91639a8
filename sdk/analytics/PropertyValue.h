#pragma once
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/core/Ticks.h"

namespace orq {

// One user-property value in its JSON form: texts as strings, numbers as
// numbers, dates as ISO 8601 text, lists as arrays, maps and records as objects.
class PropertyValue {
 public:
  PropertyValue();                 // null
  PropertyValue(std::nullptr_t);   // null
  PropertyValue(bool value);
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  PropertyValue(I value) : PropertyValue(static_cast<int64_t>(value), IntTag{}) {}
  template <std::floating_point F>
  PropertyValue(F value) : PropertyValue(static_cast<double>(value), DoubleTag{}) {}
  PropertyValue(const char* text);
  PropertyValue(std::string text);
  PropertyValue(DateTime time);
  PropertyValue(const std::vector<PropertyValue>& list);
  PropertyValue(const std::map<std::string, PropertyValue>& map);
  // A record or any value already written as JSON (e.g. plat::json::ToJson(record));
  // throws std::invalid_argument when the text is not JSON.
  static PropertyValue FromJson(const std::string& jsonText);

  const std::string& Json() const { return json_; }
  // A text as itself, anything else as its JSON text.
  const std::string& Text() const { return isText_ ? text_ : json_; }
  bool operator==(const PropertyValue& o) const { return json_ == o.json_; }

 private:
  struct IntTag {};
  struct DoubleTag {};
  PropertyValue(int64_t value, IntTag);
  PropertyValue(double value, DoubleTag);

  std::string json_ = "null";
  std::string text_;
  bool isText_ = false;
};

}  // namespace orq
