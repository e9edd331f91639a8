/*
 * Asks the backend for the ranking event tied to a trigger point and hands it over as typed data;
 * the class's other calls are inline forwards in its header.
 */
#include "sdk/liveops/ORQEventProgress.h"

#include "sdk/core/DomainHelper.h"
#include "sdk/liveops/LiveOpsRequest.h"

namespace orq {

void ORQEventProgress::GetEventData(const std::string& triggerPoint, std::function<void(const EventData&)> onEventExist,
                                    ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame,
      "/api/sdk/ranking/events?rankingType=2&triggerPoint=" + LiveOpsRequest::Escape(triggerPoint), std::nullopt,
      [onEventExist](std::optional<std::string> text) {
        // An empty or missing body means there is no event, so it ends quietly here, before
        // ParseEvent, which expects a JSON object.
        if (!text || text->empty()) return;
        EventData event = EventData::From(ParseEvent(*text));
        if (onEventExist) onEventExist(event);
      },
      std::move(errorCallback));
}

}  // namespace orq
