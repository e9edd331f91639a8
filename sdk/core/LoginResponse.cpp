/*
 * Reads the login reply that ORQService::ProcessLoginInfo consumes. JsonFormatter
 * default-constructs the record first, and ReadEngineJson then lays the values from the text over
 * those defaults.
 */
#include "sdk/core/LoginResponse.h"

#include "sdk/core/Constants.h"
#include "platform/system/Json.h"

namespace orq {

// Takes a snapshot: a later change of the Constants does not reach a reply that already exists.
LoginResponse::LoginResponse()
    : logBatchSize(Constants::LogBatchSize.load()),
      delayTimeSendScore(Constants::DelayTimeSendScore.load()),
      delaySendTimePlay(Constants::DelaySendTimePlay.load()) {}

void ReadEngineJson(std::string_view text, LoginResponse& out) {
  auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "accessToken", out.accessToken);
  plat::json::ReadLenient(j, "utcTime", out.utcTime);
  plat::json::ReadLenient(j, "userId", out.userId);
  plat::json::ReadLenient(j, "logBatchSize", out.logBatchSize);
  plat::json::ReadLenient(j, "delayTimeSendScore", out.delayTimeSendScore);
  plat::json::ReadLenient(j, "delaySendTimePlay", out.delaySendTimePlay);
}

}  // namespace orq
