#include "platform/system/Json.h"

#include <string>

namespace plat::json {

Value Parse(std::string_view text) {
  try {
    return Value::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("invalid JSON: ") + e.what());
  }
}

std::string Dump(const Value& v, bool pretty) {
  try {
    return v.dump(pretty ? 2 : -1);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("cannot write JSON: ") + e.what());
  }
}

Value FloatValue(float f) {
  if (!std::isfinite(f)) return Value(nullptr);  // JSON has no NaN/Infinity
  // The shortest text that reads back as the same float, then as a double: 1.1f -> 1.1.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, res.ptr, d);  // locale-independent, unlike strtod
  return Value(d);
}

namespace detail {

static const char* TypeName(const Value& j) { return j.type_name(); }

void ThrowType(const Value& j, const char* expected) {
  throw JsonError(std::string("expected ") + expected + ", got " + TypeName(j) +
                  (j.is_primitive() ? " " + j.dump() : std::string()));
}

void RequireObject(const Value& j, const char* typeName) {
  if (!j.is_object()) throw JsonError(std::string(typeName) + ": expected object, got " + TypeName(j));
}

void RethrowField(const char* field, const std::exception& e) {
  throw JsonError(std::string("field '") + field + "': " + e.what());
}

}  // namespace detail
}  // namespace plat::json
