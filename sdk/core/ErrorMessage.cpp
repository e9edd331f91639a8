/*
 * Fills an ErrorMessage from the JSON body of a failed reply for ORQService::HandleFailedReply.
 */
#include "sdk/core/ErrorMessage.h"

#include "platform/system/Json.h"

namespace orq {

void ReadEngineJson(std::string_view text, ErrorMessage& out) {
  auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "StatusCode", out.StatusCode);
  plat::json::ReadLenient(j, "Message", out.Message);
}

}  // namespace orq
