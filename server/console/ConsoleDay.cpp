/*
 * Converts between ticks, day numbers and date text. Parse and ToText are inverses built on years
 * that start in March, and Parse uses ToText to reject dates that do not exist.
 */
#include "server/console/ConsoleDay.h"

#include <charconv>
#include <cstdio>

#include "server/Ticks.h"

namespace orq_server {
namespace {

constexpr std::int64_t kTicksPerDay = Ticks::kPerSecond * 86'400;

// Howard Hinnant's civil calendar conversions.
int DaysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last. For
  // 1970-01-01 this gives year 1969, day of year 306 and, after the final subtraction, day 0.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int>(doe) - 719468;
}

}  // namespace

int ConsoleDay::FromTicks(std::int64_t ticks) {
  const std::int64_t t = ticks - Ticks::kUnixEpoch;
  // Division rounds towards zero, so negative times are shifted first to round down: one tick
  // before 1970 is day -1, not day 0.
  return static_cast<int>(t >= 0 ? t / kTicksPerDay : (t - kTicksPerDay + 1) / kTicksPerDay);
}

std::optional<int> ConsoleDay::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  auto num = [&](std::size_t at, std::size_t len, auto& out) {
    auto [p, ec] = std::from_chars(text.data() + at, text.data() + at + len, out);
    return ec == std::errc() && p == text.data() + at + len;
  };
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d) || m < 1 || m > 12 || d < 1) return std::nullopt;
  const int day = DaysFromCivil(y, m, d);
  // 2026-02-30 computes to the day of 2026-03-02, whose text differs from the input.
  if (ToText(day) != text) return std::nullopt;  // 2026-02-30 and the like
  return day;
}

std::string ConsoleDay::ToText(int day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y0 = static_cast<int>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February, and the year printed below
  // goes up by one for them.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  char buf[32];  // room for any int year: the compiler cannot see m and d stay two digits
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y0 + (m <= 2), m, d);
  return buf;
}

}  // namespace orq_server
