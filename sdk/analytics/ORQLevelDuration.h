#pragma once
#include <cstdint>
#include <memory>

#include "sdk/analytics/ORQDuration.h"

namespace orq {

// Level durations by level number; one level at a time.
class ORQLevelDuration : public ORQDuration<int32_t> {
 public:
  static constexpr const char* FILE_NAME = "orq_level_duration.dat";
  ORQLevelDuration() : ORQDuration(FILE_NAME, ORQDurationMode::SingleKey) {}

  static ORQLevelDuration& GetInstance();
  // Forgets the instance so the next GetInstance starts fresh (tests, data folder changes).
  static void ResetInstance();

  static void StartLevel(int32_t level) { GetInstance().Start(level); }
  static int32_t GetLevelDuration(int32_t level) { return GetInstance().GetDuration(level); }
  static void RemoveLevel(int32_t level) { GetInstance().RemoveKey(level); }

 private:
  static std::unique_ptr<ORQLevelDuration> instance_;
};

}  // namespace orq
