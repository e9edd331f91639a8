/*
 * Splits packed texts and converts numbers to and from text. The integer readers share one strict
 * parser that takes the whole text or nothing; callers choose between a fallback value and a true
 * or false result.
 */
#include "sdk/liveops/PackedText.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "platform/system/Text.h"

namespace orq {

namespace {

template <class Int>
bool Parse(std::string_view text, Int& out) {
  std::string_view s = plat::Trim(text);
  // from_chars accepts a minus but not a plus, so a leading plus is removed first: "+7" gives 7.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  Int v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Refuses overflow and leftovers: 2147483648 fails for int32_t, and "12a" stops before its end.
  // The caller's out is left untouched on failure.
  if (ec != std::errc{} || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

// Empty fields are kept, so "a||b" gives three fields and an empty text gives one.
std::vector<std::string> PackedText::Split(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

int64_t PackedText::ToInt64(std::string_view text, int64_t fallback) {
  int64_t v = fallback;
  return Parse(text, v) ? v : fallback;
}

int32_t PackedText::ToInt32(std::string_view text, int32_t fallback) {
  int32_t v = fallback;
  return Parse(text, v) ? v : fallback;
}

bool PackedText::TryInt32(std::string_view text, int32_t& out) { return Parse(text, out); }

void PackedText::Range(std::string_view topRange, int32_t& fromTop, int32_t& toTop) {
  const size_t bar = topRange.find('|');
  if (bar == std::string_view::npos) throw std::invalid_argument("reward range without '|': " + std::string(topRange));
  fromTop = ToInt32(topRange.substr(0, bar));
  // Everything after the first bar is read as one number, so "1|2|3" gives 1 and 0.
  toTop = ToInt32(topRange.substr(bar + 1));
}

std::string PackedText::Decimal(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::to_string(value);
}

}  // namespace orq
