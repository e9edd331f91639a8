/*
 * Reduces the generic duration tracker to a single fixed key, so callers start, read and restart
 * play time without naming one.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/analytics/ORQDuration.h"

namespace orq {

// Play time between two logins, carried across app runs.
class ORQTimePlay : public ORQDuration<std::string> {
 public:
  static constexpr const char* FILE_NAME = "orq_time_play.dat";
  static const std::string key;  // "time_play"
  ORQTimePlay() : ORQDuration(FILE_NAME, ORQDurationMode::SingleKey) {}

  static ORQTimePlay& GetInstance();
  static void ResetInstance();

  // The base is named explicitly because this Start hides the one that takes a key.
  static void Start() { GetInstance().ORQDuration::Start(key); }
  static int32_t GetDuration() { return GetInstance().ORQDuration::GetDuration(key); }
  static void Restart() {
    GetInstance().RemoveKey(key);
    Start();
  }

 private:
  static std::unique_ptr<ORQTimePlay> instance_;
};

}  // namespace orq
