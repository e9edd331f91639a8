#pragma once
// The "engine JSON" convention over nlohmann::ordered_json:
//  - a record is an object whose keys are its field names in declaration order;
//  - reading: missing keys (and null values) keep the field's default, unknown keys are ignored,
//    a value of the wrong JSON type throws plat::JsonError naming the field;
//  - floats are written in their shortest form (1.1f -> 1.1, not 1.100000023841858);
//  - enums are written as their integer value;
//  - ToJson is compact (no spaces) unless pretty.
// Include this only from .cpp files; record headers use "platform/system/JsonRecord.h".
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/JsonError.h"
#include "platform/system/JsonRecord.h"

namespace plat::json {

using Value = nlohmann::ordered_json;

// Parses any JSON text; throws JsonError on bad text.
Value Parse(std::string_view text);
// Compact (or 2-space pretty) text; throws JsonError on invalid UTF-8 in strings.
std::string Dump(const Value& v, bool pretty = false);
// The shortest decimal form of a float, as a JSON number value.
Value FloatValue(float f);

// Lenient reads, for replies of a backend: a missing key, a null, a value of the wrong kind or
// a number outside the field's range (never wrapped) leaves the field as it is; an integer may
// also come as decimal text. Nothing here throws.
void ReadLenient(const Value& j, const char* key, std::string& out);
void ReadLenient(const Value& j, const char* key, std::int32_t& out);
void ReadLenient(const Value& j, const char* key, std::int64_t& out);
void ReadLenient(const Value& j, const char* key, bool& out);
// Text that must hold a JSON object; throws (nlohmann's parse error, or JsonError) otherwise.
Value ParseObject(std::string_view text);

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

[[noreturn]] void ThrowType(const Value& j, const char* expected);

template <class T>
void Write(Value& j, const T& v) {
  if constexpr (std::is_same_v<T, Value>) {
    j = v;
  } else if constexpr (std::is_same_v<T, float>) {
    j = FloatValue(v);
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                       std::is_same_v<T, std::string>) {
    j = v;
  } else if constexpr (std::is_enum_v<T>) {
    j = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (IsVector<T>::value) {
    j = Value::array();
    for (const auto& e : v) {
      Value item;
      Write(item, e);
      j.push_back(std::move(item));
    }
  } else if constexpr (IsStringMap<T>::value) {
    j = Value::object();
    for (const auto& [k, e] : v) Write(j[k], e);
  } else {
    to_json(j, v);  // records (ADL), or anything nlohmann knows
  }
}

template <class I>
I ReadInteger(const Value& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) ThrowType(j, "integer in range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto s = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (s < 0) ThrowType(j, "non-negative integer");
    } else {
      if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          s > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
        ThrowType(j, "integer in range");
    }
    return static_cast<I>(s);
  }
  if (j.is_number_float()) {  // 3.0 is accepted, 3.5 is not
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) ||
        d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d >= static_cast<double>(std::numeric_limits<I>::max()) + 1.0)
      ThrowType(j, "integer");
    return static_cast<I>(d);
  }
  ThrowType(j, "integer");
}

template <class T>
void Read(const Value& j, T& v) {
  if constexpr (std::is_same_v<T, Value>) {
    v = j;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ThrowType(j, "boolean");
    v = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    v = ReadInteger<T>(j);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ThrowType(j, "number");
    double d = j.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) ThrowType(j, "float in range");
    }
    v = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ThrowType(j, "string");
    v = j.get_ref<const std::string&>();
  } else if constexpr (std::is_enum_v<T>) {
    v = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) ThrowType(j, "array");
    T out;
    out.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type item{};
      Read(e, item);
      out.push_back(std::move(item));
    }
    v = std::move(out);
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) ThrowType(j, "object");
    T out;
    for (const auto& [k, e] : j.items()) Read(e, out[k]);
    v = std::move(out);
  } else {
    try {
      from_json(j, v);  // records (ADL) or nlohmann's own
    } catch (const nlohmann::json::exception& e) {
      throw JsonError(e.what());
    }
  }
}

void RequireObject(const Value& j, const char* typeName);
[[noreturn]] void RethrowField(const char* field, const std::exception& e);

template <class T>
void WriteField(Value& j, const char* key, const T& v) {
  Write(j[key], v);
}

template <class T>
void ReadField(const Value& j, const char* key, T& v) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;  // keep the default
  try {
    Read(*it, v);
  } catch (const std::exception& e) {
    RethrowField(key, e);
  }
}

}  // namespace detail

template <class T>
std::string ToJson(const T& value, bool pretty = false) {
  Value j;
  detail::Write(j, value);
  return Dump(j, pretty);
}

template <class T>
T FromJson(std::string_view text) {
  T value{};
  detail::Read(Parse(text), value);
  return value;
}

// Reads into an existing object: keys present in the text replace fields, the rest stay.
template <class T>
void FromJsonOverwrite(std::string_view text, T& into) {
  detail::Read(Parse(text), into);
}

// Tree <-> value with the same rules.
template <class T>
Value ToValue(const T& value) {
  Value j;
  detail::Write(j, value);
  return j;
}
template <class T>
T FromValue(const Value& j) {
  T value{};
  detail::Read(j, value);
  return value;
}

}  // namespace plat::json

// A for-each over macro arguments (C++20 __VA_OPT__), good for up to 256 fields.
#define PLAT_JSON_PARENS ()
#define PLAT_JSON_EXPAND(...) PLAT_JSON_EXPAND4(PLAT_JSON_EXPAND4(PLAT_JSON_EXPAND4(PLAT_JSON_EXPAND4(__VA_ARGS__))))
#define PLAT_JSON_EXPAND4(...) PLAT_JSON_EXPAND3(PLAT_JSON_EXPAND3(PLAT_JSON_EXPAND3(PLAT_JSON_EXPAND3(__VA_ARGS__))))
#define PLAT_JSON_EXPAND3(...) PLAT_JSON_EXPAND2(PLAT_JSON_EXPAND2(PLAT_JSON_EXPAND2(PLAT_JSON_EXPAND2(__VA_ARGS__))))
#define PLAT_JSON_EXPAND2(...) PLAT_JSON_EXPAND1(PLAT_JSON_EXPAND1(PLAT_JSON_EXPAND1(PLAT_JSON_EXPAND1(__VA_ARGS__))))
#define PLAT_JSON_EXPAND1(...) __VA_ARGS__
#define PLAT_JSON_FOR_EACH(macro, ...) __VA_OPT__(PLAT_JSON_EXPAND(PLAT_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define PLAT_JSON_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(PLAT_JSON_FOR_EACH_AGAIN PLAT_JSON_PARENS(macro, __VA_ARGS__))
#define PLAT_JSON_FOR_EACH_AGAIN() PLAT_JSON_FOR_EACH_HELPER

#define PLAT_JSON_WRITE_ONE(field) ::plat::json::detail::WriteField(j, #field, v.field);
#define PLAT_JSON_READ_ONE(field) ::plat::json::detail::ReadField(j, #field, v.field);

// Defines to_json/from_json of a record; use in its .cpp, in the record's namespace.
#define PLAT_JSON_RECORD(Type, ...)                                 \
  void to_json(::nlohmann::ordered_json& j, const Type& v) {        \
    j = ::nlohmann::ordered_json::object();                         \
    PLAT_JSON_FOR_EACH(PLAT_JSON_WRITE_ONE, __VA_ARGS__)            \
  }                                                                 \
  void from_json(const ::nlohmann::ordered_json& j, Type& v) {      \
    ::plat::json::detail::RequireObject(j, #Type);                  \
    PLAT_JSON_FOR_EACH(PLAT_JSON_READ_ONE, __VA_ARGS__)             \
  }
