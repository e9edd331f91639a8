/*
 * Holds the non-template half of the JSON layer: text to tree and back, the lenient readers, and
 * the error helpers that the header's templates call. The strict path throws with the field named,
 * while the lenient readers leave the target as it was when a value does not fit.
 */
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

namespace {

// Each branch checks the range before casting, so 3000000000 read into a 32-bit field changes
// nothing.
template <class Int>
void ReadLenientInt(const Value& j, const char* key, Int& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64 maximum would wrap in the signed branch.
  if (it->is_number_unsigned()) {
    const std::uint64_t u = it->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(u);
  } else if (it->is_number_integer()) {
    const std::int64_t v = it->get<std::int64_t>();
    if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) out = static_cast<Int>(v);
  } else if (it->is_number_float()) {
    // The upper bound is exclusive: max() of int64 rounds up to 2^63 as a double.
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<Int>::min());
    const double d = it->get<double>();
    // A fraction is cut off, 3.9 giving 3, whereas the strict ReadInteger refuses it.
    if (std::isfinite(d) && d >= -kLimit && d < kLimit) out = static_cast<Int>(d);
  } else if (it->is_string()) {  // ticks may come as decimal text
    const std::string& s = it->get_ref<const std::string&>();
    Int v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12" is taken, "12a", " 12" and "" are not.
    if (ec == std::errc{} && p == s.data() + s.size()) out = v;
  }
}

}  // namespace

void ReadLenient(const Value& j, const char* key, std::string& out) {
  // find gives end() when j is not an object, so such a value counts as a missing key.
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}
void ReadLenient(const Value& j, const char* key, std::int32_t& out) { ReadLenientInt(j, key, out); }
void ReadLenient(const Value& j, const char* key, std::int64_t& out) { ReadLenientInt(j, key, out); }
void ReadLenient(const Value& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

Value ParseObject(std::string_view text) {
  Value j = Value::parse(text.begin(), text.end());
  if (!j.is_object()) throw JsonError("JSON value is not an object");
  return j;
}

namespace detail {

static const char* TypeName(const Value& j) { return j.type_name(); }

void ThrowType(const Value& j, const char* expected) {
  // Plain values are shown, as in: expected boolean, got number 3. Arrays and objects appear by
  // type alone, which keeps the message short.
  throw JsonError(std::string("expected ") + expected + ", got " + TypeName(j) +
                  (j.is_primitive() ? " " + j.dump() : std::string()));
}

void RequireObject(const Value& j, const char* typeName) {
  if (!j.is_object()) throw JsonError(std::string(typeName) + ": expected object, got " + TypeName(j));
}

void RethrowField(const char* field, const std::exception& e) {
  // Nested records add one prefix per level, so the message reads as a path from the outermost
  // field to the bad value.
  throw JsonError(std::string("field '") + field + "': " + e.what());
}

}  // namespace detail
}  // namespace plat::json
