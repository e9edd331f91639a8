#pragma once
// Local wall-clock time; tests pin or shift it. Thread-safe.
#include <chrono>
#include <ctime>

namespace plat {

class WallClock {
 public:
  static std::chrono::system_clock::time_point Now();  // real now + offset, or the pinned value (+ offset)
  static std::tm LocalNow();                           // broken-down local time of Now()
  static std::tm UtcNow();                             // broken-down UTC time of Now()
  static void Pin(std::chrono::system_clock::time_point t);
  static void Shift(std::chrono::seconds delta);       // adds to the offset
  static void Reset();
};

}  // namespace plat
