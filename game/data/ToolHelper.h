#pragma once
// Small shared routines: number and time formatting, date conversions, the day-change test,
// list helpers, deep copies, a short web fetch and transform helpers.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/Random.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

namespace game {

// A date and time as wall-clock fields (year, month, day, h:m:s.ms), no time zone attached:
// local and UTC values are compared field by field, as the game always did.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

class ToolHelper {
 public:
  // Magnitude suffixes by thousands exponent: " ", " K", " M", " B", " T", " a".." z", " aa".." az".
  static const std::array<std::string, 57> TextFormat;

  // Number formatting ("." decimal point always).
  static std::string FormatDouble(double n);
  static std::string FormatDouble2(double n);
  static std::string FormatFloat(double n);
  static std::string FormatLong(int64_t n);
  static std::string FormatMultiplier(double n);

  // Time. "Now" is the local wall clock (plat::WallClock), whole seconds.
  static DateTime LocalNow();
  static double ConvertToUnixTimeNow();  // seconds since 2000-01-01 00:00, local wall clock
  static double ConvertToUnixTime(DateTime t);
  static DateTime ConvertFromUnixTime(double seconds);  // 2000-01-01 when out of range
  static DateTime UnixTimeStampSeverToDateTime(int64_t milliseconds);
  static bool IsPassNextDay(DateTime t);
  static bool IsPassNextDay(double seconds);
  static int GetHours(float seconds);
  static int GetMinutes(float seconds);
  static int GetSeconds(float seconds);
  static int GetSecondsLeft(int hour, int minute, int second);
  static std::string GetTextTime(double seconds, bool ignoreHour00);
  static std::string GetTextTimeLarge(double seconds, bool ignoreHour00);

  // Lists.
  template <class T>
  static const T& GetRandomInList(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("GetRandomInList: empty list");
    return list[plat::Random::Range(0, static_cast<int>(list.size()))];
  }
  template <class T>
  static std::vector<int> GetIndexOfSmallestNumber(const std::vector<T>& list) {
    std::vector<int> result;
    for (size_t i = 0; i < list.size(); ++i) {
      if (result.empty() || list[i] < list[result.front()]) {
        result.assign(1, static_cast<int>(i));
      } else if (!(list[result.front()] < list[i])) {
        result.push_back(static_cast<int>(i));
      }
    }
    return result;
  }

  // Deep copies of JSON records. Defined in "game/data/ToolHelperClone.h" (keeps the JSON
  // library out of this header); include that where they are used.
  // Clone: through binary bytes; nothing for nothing; a type without a JSON form throws
  // std::invalid_argument "The type must be serializable. (Parameter 'source')".
  template <class T>
  static std::optional<T> Clone(const T* source);
  template <class T>
  static T CloneJson(const T& source);

  // Web GET; the first 80 characters of the body for a status 200..298, else "".
  static std::string GetHtmlFromUri(const std::string& resource);

  // Transforms.
  static void SetDefaultTransform(plat::Transform* t);
  static void DelaySetActive(plat::GameObject* obj, bool active, float timer);
};

}  // namespace game
