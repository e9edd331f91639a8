#pragma once
// Tolerant readers for the engine JSON convention: a missing key, a null or a
// value of the wrong kind leaves the field at its default. Include only from
// .cpp files (pulls in nlohmann/json.hpp).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace orq::jsonread {

using Json = nlohmann::ordered_json;

inline void Read(const Json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

template <class Int>
inline void ReadInt(const Json& j, const char* key, Int& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // Values outside Int's range are refused (the field keeps its value), never wrapped.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(u);
  } else if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) out = static_cast<Int>(v);
  } else if (it->is_number_float()) {
    // The upper bound is exclusive: max() of int64 rounds up to 2^63 as a double.
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<Int>::min());
    double d = it->get<double>();
    if (std::isfinite(d) && d >= -kLimit && d < kLimit) out = static_cast<Int>(d);
  } else if (it->is_string()) {  // ticks may come as decimal text
    const std::string& s = it->get_ref<const std::string&>();
    Int v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc{} && p == s.data() + s.size()) out = v;
  }
}

inline void Read(const Json& j, const char* key, int32_t& out) { ReadInt(j, key, out); }
inline void Read(const Json& j, const char* key, int64_t& out) { ReadInt(j, key, out); }

inline void Read(const Json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

// Parses text that must hold a JSON object; throws on anything else.
inline Json ParseObject(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end());
  if (!j.is_object()) throw std::runtime_error("JSON value is not an object");
  return j;
}

}  // namespace orq::jsonread
