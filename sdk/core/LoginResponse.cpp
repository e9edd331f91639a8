#include "sdk/core/LoginResponse.h"

#include "sdk/core/Constants.h"
#include "sdk/core/JsonRead.h"

namespace orq {

LoginResponse::LoginResponse()
    : logBatchSize(Constants::LogBatchSize.load()),
      delayTimeSendScore(Constants::DelayTimeSendScore.load()),
      delaySendTimePlay(Constants::DelaySendTimePlay.load()) {}

void ReadEngineJson(std::string_view text, LoginResponse& out) {
  auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "accessToken", out.accessToken);
  jsonread::Read(j, "utcTime", out.utcTime);
  jsonread::Read(j, "userId", out.userId);
  jsonread::Read(j, "logBatchSize", out.logBatchSize);
  jsonread::Read(j, "delayTimeSendScore", out.delayTimeSendScore);
  jsonread::Read(j, "delaySendTimePlay", out.delaySendTimePlay);
}

}  // namespace orq
