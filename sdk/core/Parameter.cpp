/*
 * Holds a name with a value already turned into text, so ToJson writes numbers as JSON strings
 * too: 5 becomes "5".
 */
#include "sdk/core/Parameter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace orq {

Parameter::Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
// A null pointer becomes empty text, since std::string must not be built from null.
Parameter::Parameter(std::string n, const char* v) : name(std::move(n)), value(v ? v : "") {}
Parameter::Parameter(std::string n, int64_t v) : name(std::move(n)), value(std::to_string(v)) {}
Parameter::Parameter(std::string n, double v) : name(std::move(n)), value(FormatDouble(v)) {}

std::string Parameter::FormatDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Gives the shortest text that reads back as the same double, whatever the locale.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, ptr) : std::to_string(v);
}

std::string Parameter::ToJson() const {
  nlohmann::ordered_json j;
  j["name"] = name;
  j["value"] = value;
  // Invalid UTF-8 is replaced with U+FFFD; the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
