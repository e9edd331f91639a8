/*
 * Fetches the ranking events offered at a rating point and turns the reply's JSON array into
 * EventData records, in reply order.
 */
#include "sdk/liveops/ORQEventTimeline.h"

#include "sdk/core/DomainHelper.h"
#include "sdk/liveops/LiveOpsRequest.h"
#include "sdk/liveops/PackedText.h"

namespace orq {

void ORQEventTimeline::GetActiveEventsData(double ratingPoint,
                                           std::function<void(const std::vector<EventData>&)> onComplete,
                                           ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame,
      "/api/sdk/ranking/events?rankingType=1&ratingPoint=" + PackedText::Decimal(ratingPoint), std::nullopt,
      [onComplete](std::optional<std::string> text) {
        std::vector<EventData> events;
        // One reward range without a "|" makes From throw, so onComplete gets the complete list or
        // is not called at all; the reply [] gives it an empty list.
        for (const auto& raw : ParseEvents(text.value_or(""))) events.push_back(EventData::From(raw));
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

}  // namespace orq
