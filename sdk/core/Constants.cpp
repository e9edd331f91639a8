/*
 * Holds the tunables' starting values; ResetDefaults repeats them, so a changed default must be
 * edited in both places.
 */
#include "sdk/core/Constants.h"

namespace orq {

std::atomic<int32_t> Constants::LogBatchSize{10};
std::atomic<int32_t> Constants::DelayTimeSendScore{20};
std::atomic<int32_t> Constants::DelaySendTimePlay{0};

void Constants::ResetDefaults() {
  LogBatchSize = 10;
  DelayTimeSendScore = 20;
  DelaySendTimePlay = 0;
}

}  // namespace orq
