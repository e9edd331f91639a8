/*
 * Turns power numbers into label text and back. Grouped and Plain do the formatting and
 * ObjectLabel chooses between them; Parse reverses Grouped for finite values that fit a long long,
 * which lets a label serve as the start of a count.
 */
#include "game/play/PointFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game {

std::string PointFormat::Grouped(double value) {
  if (!std::isfinite(value)) return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
  double rounded = std::round(value);  // halves away from zero
  // Tested after rounding, so -0.4 gives "0" without a sign.
  bool negative = rounded < 0;
  // Doubles hold every integer up to 2^53 exactly; beyond that the digits are the double's.
  char digits[400];
  // The largest double has 309 digits, so 400 characters are enough.
  auto res = std::to_chars(digits, digits + sizeof digits, std::fabs(rounded), std::chars_format::fixed, 0);
  std::string_view d(digits, static_cast<size_t>(res.ptr - digits));
  std::string out;
  if (negative && d != "0") out.push_back('-');
  // The first group takes what does not fill a three: "12345" starts with "12", "123456" with
  // "123".
  size_t lead = d.size() % 3 == 0 ? 3 : d.size() % 3;
  out.append(d.substr(0, lead));
  for (size_t i = lead; i < d.size(); i += 3) {
    out.push_back('.');
    out.append(d.substr(i, 3));
  }
  return out;
}

std::string PointFormat::Plain(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string PointFormat::ObjectLabel(float point, std::string_view type, bool isObjectMultiply) {
  if (isObjectMultiply) return "x" + Plain(point);
  std::string text = Grouped(point);
  if (type == "ob_0" && text.front() != '-') text.insert(text.begin(), '+');
  return text;
}

std::optional<long long> PointFormat::Parse(std::string_view label) {
  std::string digits;
  for (char c : label)
    if (c != '.') digits.push_back(c);
  long long v = 0;
  // The whole text must be read, so "x2" gives nothing; neither does "+15", as from_chars accepts
  // no plus sign.
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return v;
}

int PointFormat::DigitCount(int power) {
  long long m = std::llabs(static_cast<long long>(power));
  if (m <= 9) return 1;
  if (m <= 99) return 2;
  if (m <= 999) return 3;
  if (m <= 9999) return 4;
  if (m <= 99999) return 5;
  return 6;
}

}  // namespace game
