/*
 * Serialises events, the login identity or another record to JSON text and stores it as the body
 * of the request that ORQService is about to send.
 */
#include "sdk/core/ORQRequestResolver.h"

#include "sdk/core/RequestInfo.h"

namespace orq {

std::string ORQRequestResolver::BatchBody(const std::vector<EventItem>& events) {
  std::string body = "[";
  for (size_t i = 0; i < events.size(); ++i) {
    // The comma precedes each event but the first, so an empty list gives [].
    if (i) body += ',';
    body += events[i].ToJson();
  }
  body += ']';
  return body;
}

void ORQRequestResolver::Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& events) {
  requestInfo.SetBodyRaw(BatchBody(events));
}

void ORQRequestResolver::Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) {
  requestInfo.SetBodyRaw(loginInfo.ToJson());
}

void ORQRequestResolver::Resolve(RequestInfo& requestInfo, const ISerializableObject& record) {
  requestInfo.SetBodyRaw(record.ToEngineJson());
}

}  // namespace orq
