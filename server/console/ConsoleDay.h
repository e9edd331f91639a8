#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orq_server {

// Days as the console counts them: whole UTC days since 1970-01-01.
class ConsoleDay {
 public:
  static int FromTicks(std::int64_t ticks);
  // "YYYY-MM-DD"; nullopt when it is not a real date.
  static std::optional<int> Parse(std::string_view text);
  static std::string ToText(int day);
};

}  // namespace orq_server
