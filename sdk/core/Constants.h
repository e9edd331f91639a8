#pragma once
#include <atomic>
#include <cstdint>

namespace orq {

// Process-wide tunables; the login response may replace them. Atomic because
// the background batch sender reads LogBatchSize.
class Constants {
 public:
  static std::atomic<int32_t> LogBatchSize;
  static std::atomic<int32_t> DelayTimeSendScore;
  static std::atomic<int32_t> DelaySendTimePlay;

  static void ResetDefaults();  // back to 10 / 20 / 0
};

}  // namespace orq
