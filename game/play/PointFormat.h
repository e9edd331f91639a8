#pragma once
// Texts of the power numbers on labels: digit groups with "." ("12.345").
#include <optional>
#include <string>
#include <string_view>

namespace game {

class PointFormat {
 public:
  // Rounded to a whole number (halves away from zero), digit groups joined by ".".
  static std::string Grouped(double value);
  // Shortest decimal form of a float: 2 -> "2", 1.5 -> "1.5".
  static std::string Plain(float value);
  // The label of a level object once it has started: "x2" for a multiplier,
  // "+15" for food, "1.234" otherwise. Negative food reads "-7", not "+-7".
  static std::string ObjectLabel(float point, std::string_view type, bool isObjectMultiply);
  // The number a label shows ("12.345" -> 12345); nothing for a text that is no number.
  static std::optional<long long> Parse(std::string_view label);
  // Decimal digits of the power's magnitude, 1 to 6 (6 for anything above 99 999).
  static int DigitCount(int power);
};

}  // namespace game
