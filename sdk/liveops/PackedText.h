#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orq {

// Helpers for the "|"-separated texts of the ranking replies.
class PackedText {
 public:
  static std::vector<std::string> Split(std::string_view text, char separator = '|');
  // Decimal integer (surrounding white space allowed); `fallback` when it does not parse.
  static int64_t ToInt64(std::string_view text, int64_t fallback = 0);
  static int32_t ToInt32(std::string_view text, int32_t fallback = 0);
  // True with the value for a whole decimal int32 (white space, sign and leading zeros allowed).
  static bool TryInt32(std::string_view text, int32_t& out);
  // "1|10" -> 1 and 10 (each 0 when it does not parse); throws without a "|".
  static void Range(std::string_view topRange, int32_t& fromTop, int32_t& toTop);
  // Shortest decimal text of a double ("2.5", "10").
  static std::string Decimal(double value);
};

}  // namespace orq
