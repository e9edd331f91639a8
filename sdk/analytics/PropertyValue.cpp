/*
 * Each constructor renders its value to JSON text at once, and lists and maps are built by joining
 * the finished texts of their elements. A text also keeps its raw form next to the JSON one, so
 * both can be read without parsing. Dates go through the text constructor and therefore count as
 * texts.
 */
#include "sdk/analytics/PropertyValue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace orq {

namespace {

using JsonValue = nlohmann::ordered_json;

// Invalid UTF-8 becomes the replacement character; the default handler would throw instead.
std::string Dump(const JsonValue& j) { return j.dump(-1, ' ', false, JsonValue::error_handler_t::replace); }

// "2024-05-06T07:08:09Z", with seven fraction digits when the time has them.
std::string Iso8601(DateTime time) {
  const int64_t ticks = DateTimeToTicks(time);
  // Division truncates toward zero, so a time before the epoch with a partial second needs one
  // second less. One tick before the epoch gives second -1 here and a fraction of kTicksPerSecond
  // - 1 below.
  const int64_t unixSeconds = (ticks - kUnixEpochTicks) / kTicksPerSecond - ((ticks - kUnixEpochTicks) % kTicksPerSecond < 0);
  const int64_t fraction = ((ticks - kUnixEpochTicks) % kTicksPerSecond + kTicksPerSecond) % kTicksPerSecond;
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = buf;
  if (fraction) {
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
    out += buf;
  }
  return out + "Z";
}

}  // namespace

PropertyValue::PropertyValue() = default;
PropertyValue::PropertyValue(std::nullptr_t) {}
PropertyValue::PropertyValue(bool value) : json_(value ? "true" : "false") {}
PropertyValue::PropertyValue(int64_t value, IntTag) : json_(std::to_string(value)) {}
// JSON has no NaN or infinity, so those become null.
PropertyValue::PropertyValue(double value, DoubleTag) : json_(std::isfinite(value) ? Dump(JsonValue(value)) : "null") {}
// A std::string must not be built from a null pointer, so an empty text stands in until the body
// resets the value to null.
PropertyValue::PropertyValue(const char* text) : PropertyValue(std::string(text ? text : "")) {
  if (!text) *this = PropertyValue();
}
// json_ is declared before text_ and so is initialized first, which lets it read the text before
// the move empties it.
PropertyValue::PropertyValue(std::string text) : json_(Dump(JsonValue(text))), text_(std::move(text)), isText_(true) {}
PropertyValue::PropertyValue(DateTime time) : PropertyValue(Iso8601(time)) {}

PropertyValue::PropertyValue(const std::vector<PropertyValue>& list) {
  json_ = "[";
  for (size_t i = 0; i < list.size(); ++i) json_ += (i ? "," : "") + list[i].json_;
  json_ += "]";
}

PropertyValue::PropertyValue(const std::map<std::string, PropertyValue>& map) {
  json_ = "{";
  bool first = true;
  for (const auto& [key, value] : map) {
    json_ += (first ? "" : ",") + Dump(JsonValue(key)) + ":" + value.json_;
    first = false;
  }
  json_ += "}";
}

PropertyValue PropertyValue::FromJson(const std::string& jsonText) {
  // With exceptions off, a parse failure yields a discarded value, which is turned into the
  // documented exception.
  const auto j = JsonValue::parse(jsonText, nullptr, false);
  if (j.is_discarded()) throw std::invalid_argument("property value is not JSON");
  PropertyValue v;
  // Writing the value out again drops extra whitespace but keeps the key order, so equality does
  // not depend on the input's spacing.
  v.json_ = Dump(j);
  if (j.is_string()) {
    v.text_ = j.get<std::string>();
    v.isText_ = true;
  }
  return v;
}

}  // namespace orq
