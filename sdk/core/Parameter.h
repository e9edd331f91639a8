#pragma once
#include <cstdint>
#include <string>

namespace orq {

// One named value of an analytics event; every value travels as text.
class Parameter {
 public:
  Parameter(std::string name, std::string value);
  Parameter(std::string name, const char* value);  // null -> ""
  Parameter(std::string name, int64_t value);
  Parameter(std::string name, int32_t value) : Parameter(std::move(name), static_cast<int64_t>(value)) {}
  Parameter(std::string name, double value);

  std::string name;
  std::string value;

  std::string ToJson() const;  // {"name":..,"value":..}
  // Shortest text that reads back as the same double, "." as decimal point.
  static std::string FormatDouble(double value);
};

}  // namespace orq
