/*
 * Turns numbers and time spans into short display text, converts dates to and from seconds counted
 * from 2000, and offers a small web fetch and a transform reset. The number formatters share Fixed
 * and Scientific, and the time formatters share TimeText. Dates start from LocalNow, which puts
 * local clock fields into a DateTime without any zone shift, so values made from it compare only
 * with other local ones. Apart from the constant tables the routines share no state.
 */
#include "game/data/ToolHelper.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>

#include "platform/engine/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/system/WallClock.h"

namespace game {

namespace {

using namespace std::chrono;

// Fixed-point text with `decimals` digits; locale-independent.
std::string Fixed(double v, int decimals) {
  // Large enough for the biggest double, which has 309 digits before the point, plus the sign, the
  // point and the few decimals asked for here.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// "0.00e0": two decimals, exponent without sign for positive values and without leading zeros.
std::string Scientific(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 2);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;  // inf / nan
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  bool negative = false;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    exponent.erase(0, 1);
  }
  // to_chars writes at least two exponent digits, so 1.5e15 arrives as "1.50e+15" and leaves as
  // "1.50e15", and "1.00e-05" becomes "1.00e-5". An exponent of zeros alone keeps one "0".
  const auto nz = exponent.find_first_not_of('0');
  exponent = nz == std::string::npos ? "0" : exponent.substr(nz);
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

// The x86 conversion result for values an int cannot hold, without undefined behaviour.
int TruncToInt(double v) {
  // The test is written negated so that NaN, which fails every comparison, also gives INT_MIN and
  // does not reach the cast.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;
  return static_cast<int>(v);
}

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Hours of zero are dropped or shown as "00:" by the flag: 0, 5, 7 gives "05:07" when ignoreHour00
// is set and "00:05:07" when it is not.
std::string TimeText(long long h, long long m, long long s, bool ignoreHour00) {
  std::string hours;
  if (h != 0) {
    hours = TwoDigits(h) + ":";
  } else if (!ignoreHour00) {
    hours = "00:";
  }
  return hours + TwoDigits(m) + ":" + TwoDigits(s);
}

const sys_days kEpoch2000{year{2000} / January / 1};
const sys_days kMinDate{year{1} / January / 1};
// Exclusive upper bound: the last accepted moment is one millisecond before the year 10000.
const sys_days kEndDate{year{10000} / January / 1};

}  // namespace

// The index is the power of a thousand: 0 to 4 are written out, 5 to 30 are " a" to " z", and 31
// to 56 are " aa" to " az".
const std::array<std::string, 57> ToolHelper::TextFormat = [] {
  std::array<std::string, 57> t{" ", " K", " M", " B", " T"};
  for (int i = 0; i < 26; ++i) {
    t[5 + i] = std::string(" ") + static_cast<char>('a' + i);
    t[31 + i] = std::string(" a") + static_cast<char>('a' + i);
  }
  return t;
}();

// Scales by the largest fitting power of a thousand and drops a ".00" ending: 1234567 has e = 6
// and i = 2, giving "1.23 M", while 2000 gives "2 K". Rounding comes after the suffix is chosen,
// so 999999 reads "1000 K". Infinity and NaN give an empty text.
std::string ToolHelper::FormatDouble(double n) {
  if (!std::isfinite(n)) return "";
  // Fractions are cut, not rounded. Adding 0.0 turns the -0 that trunc(-0.5) yields into 0, so no
  // "-0" is shown.
  if (n < 1000) return Fixed(std::trunc(n) + 0.0, 0);
  const int e = static_cast<int>(std::floor(std::log10(n)));
  std::string number;
  std::string suffix;
  if (e <= 5) {
    number = Fixed(n / 1000, 2);
    suffix = " K";
  } else {
    const int i = e / 3;
    // The suffixes end at index 56, so values from about 1e171 up give an empty text.
    if (i >= static_cast<int>(TextFormat.size())) return "";
    number = Fixed(n / std::pow(10.0, 3 * i), 2);
    suffix = TextFormat[i];
  }
  if (number.size() >= 3 && number.compare(number.size() - 3, 3, ".00") == 0) {
    number.resize(number.size() - 3);
  }
  return number + suffix;
}

std::string ToolHelper::FormatDouble2(double n) {
  if (n == 0) return "0";
  // A negative value makes log10 NaN, so both comparisons fail and FormatDouble handles it.
  const double lg = std::floor(std::log10(n));
  if (lg >= -2 && lg <= 2) return Fixed(std::trunc(n) + 0.0, 0);
  return FormatDouble(n);
}

std::string ToolHelper::FormatFloat(double n) {
  std::string s = Fixed(n, 2);
  // Infinity and NaN have no point and are returned as they are. Otherwise trailing zeros go first
  // and then a bare point: "1.50" becomes "1.5" and "2.00" becomes "2".
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Keeps both decimals, unlike FormatDouble: 2000 gives "2.00 K". Negative values take the first
// branch and are printed in full, and from 1e15 up the text is scientific.
std::string ToolHelper::FormatLong(int64_t n) {
  if (n < 1000) return std::to_string(n);
  const double d = static_cast<double>(n);
  if (n < 1000000LL) return Fixed(d / 1e3, 2) + " K";
  if (n < 1000000000LL) return Fixed(d / 1e6, 2) + " M";
  if (n < 1000000000000LL) return Fixed(d / 1e9, 2) + " B";
  if (n < 1000000000000000LL) return Fixed(d / 1e12, 2) + " T";
  return Scientific(d);
}

// Same steps as FormatLong, but values below 1000 keep two decimals too, so 1.5 gives "1.50". NaN
// fails each comparison and ends in Scientific, which passes it through.
std::string ToolHelper::FormatMultiplier(double n) {
  if (n < 1000) return Fixed(n, 2);
  if (n < 1e6) return Fixed(n / 1e3, 2) + " K";
  if (n < 1e9) return Fixed(n / 1e6, 2) + " M";
  if (n < 1e12) return Fixed(n / 1e9, 2) + " B";
  if (n < 1e15) return Fixed(n / 1e12, 2) + " T";
  return Scientific(n);
}

DateTime ToolHelper::LocalNow() {
  const std::tm tm = plat::WallClock::LocalNow();
  // std::tm counts years from 1900 and months from 0.
  const sys_days day{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
  return DateTime{day} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

double ToolHelper::ConvertToUnixTimeNow() { return ConvertToUnixTime(LocalNow()); }

double ToolHelper::ConvertToUnixTime(DateTime t) {
  return static_cast<double>((t - DateTime{kEpoch2000}).count()) / 1000.0;
}

// Inverse of ConvertToUnixTime, rounded to the nearest millisecond so that the division by 1000
// there does not lose one on the way back.
DateTime ToolHelper::ConvertFromUnixTime(double s) {
  const DateTime epoch{kEpoch2000};
  const double ms = std::round(s * 1000.0);
  const double lo = static_cast<double>((DateTime{kMinDate} - epoch).count());
  const double hi = static_cast<double>((DateTime{kEndDate} - epoch).count());
  // Checked before the cast to an integer, which would be undefined for huge values. The negated
  // form also sends NaN to the epoch.
  if (!(ms >= lo && ms < hi)) return epoch;
  return epoch + milliseconds{static_cast<int64_t>(ms)};
}

// Counts milliseconds from 1970, unlike the seconds from 2000 used by the conversions above, so
// the two kinds of number must not be mixed.
DateTime ToolHelper::UnixTimeStampSeverToDateTime(int64_t ms) {
  return DateTime{sys_days{year{1970} / January / 1}} + milliseconds{ms};
}

bool ToolHelper::IsPassNextDay(DateTime t) {
  const year_month_day then{floor<days>(t)};
  const year_month_day now{floor<days>(LocalNow())};
  if (then.year() < now.year()) return true;
  if (then.month() < now.month()) return true;
  if (then.day() < now.day()) return true;
  return false;
}

bool ToolHelper::IsPassNextDay(double s) { return IsPassNextDay(ConvertFromUnixTime(s)); }

// These three split one span: 3725 seconds gives 1 hour, 2 minutes and 5 seconds. Hours do not
// wrap at 24.
int ToolHelper::GetHours(float s) { return TruncToInt(s / 3600.0f); }
int ToolHelper::GetMinutes(float s) { return TruncToInt(std::fmod(s / 60.0f, 60.0f)); }
int ToolHelper::GetSeconds(float s) { return TruncToInt(std::fmod(s, 60.0f)); }

int ToolHelper::GetSecondsLeft(int h, int m, int s) {
  const std::tm now = plat::WallClock::LocalNow();
  int left = (h * 3600 + m * 60 + s) - (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
  // A target hour already behind the clock means tomorrow: at 23:00:00 a target of 1:00:00 gives
  // -79200, plus 86400 is 7200 seconds.
  if (h < now.tm_hour) left += 86400;
  return left;
}

std::string ToolHelper::GetTextTime(double sec, bool ignoreHour00) {
  // A time span rounded to milliseconds; spans beyond its range give no text.
  if (std::isnan(sec)) return "";
  // Adding half a millisecond away from zero makes the later cast round: 1.9996 seconds becomes
  // 2000 ms and shows as two seconds.
  const double millis = sec * 1000.0 + (sec >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMillis = static_cast<double>(INT64_MAX / 10000);
  if (millis > kMaxMillis || millis < -kMaxMillis) return "";
  const long long ms = static_cast<long long>(millis);
  // Hours wrap at a day, so 90000 seconds (25 hours) shows "01:00:00". GetTextTimeLarge shows
  // "25:00:00" for the same span.
  return TimeText((ms / 3600000) % 24, (ms / 60000) % 60, (ms / 1000) % 60, ignoreHour00);
}

std::string ToolHelper::GetTextTimeLarge(double sec, bool ignoreHour00) {
  const float f = static_cast<float>(sec);
  if (!std::isfinite(f)) return "";
  const float h = f / 3600.0f;
  // Hours must fit an int; otherwise the text is empty and TruncToInt's INT_MIN is not shown.
  if (!(h > -2147483649.0f && h < 2147483648.0f)) return "";
  return TimeText(TruncToInt(h), TruncToInt(std::fmod(f / 60.0f, 60.0f)),
                  TruncToInt(std::fmod(f, 60.0f)), ignoreHour00);
}

// Holds the calling thread until the request ends. An exception, a refused status and an empty
// body all give "", so the caller cannot tell them apart.
std::string ToolHelper::GetHtmlFromUri(const std::string& resource) {
  try {
    plat::HttpRequest req;
    req.method = "GET";
    req.url = resource;
    const plat::HttpResponse res = plat::HttpClient::SendBlocking(req);
    if (res.status < 200 || res.status > 298) return "";
    // First 80 characters, never cutting a UTF-8 sequence.
    size_t pos = 0;
    // Each pass takes one lead byte and the continuation bytes after it (top bits 10), so a
    // two-byte letter counts once.
    for (int count = 0; pos < res.body.size() && count < 80; ++count) {
      ++pos;
      while (pos < res.body.size() && (static_cast<unsigned char>(res.body[pos]) & 0xC0) == 0x80) ++pos;
    }
    return res.body.substr(0, pos);
  } catch (const std::exception&) {
    return "";
  }
}

// Makes the object active and resets local position and scale; rotation is left as it is. `t` must
// not be null.
void ToolHelper::SetDefaultTransform(plat::Transform* t) {
  t->gameObject()->SetActive(true);
  t->localPosition = plat::Vector3{0, 0, 0};
  t->localScale = plat::Vector3{1, 1, 1};
}

void ToolHelper::DelaySetActive(plat::GameObject*, bool, float) {}

}  // namespace game
