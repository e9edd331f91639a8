/*
 * Fixes the ranking type to 2 on top of the shared ranking event code, so callers do not pass a
 * type themselves. GetEventData has a request of its own; the other methods are thin forwards to
 * the base class, which builds the paths and reads the replies.
 */
#pragma once
#include "sdk/liveops/RankingEventRecords.h"

namespace orq {

// Progress ranking events (rankingType 2), bound to a trigger point of the game.
class ORQEventProgress : public RankingEventRecords {
 public:
  static constexpr int kRankingType = 2;

  // onEventExist only when the backend returns an event (an empty body calls nothing).
  static void GetEventData(const std::string& triggerPoint, std::function<void(const EventData&)> onEventExist,
                           ErrorCallback errorCallback);
  static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              ErrorCallback errorCallback) {
    // The base name must be spelled out: this class's own GetFinishEvents hides the base one, and
    // it takes no ranking type.
    RankingEventRecords::GetFinishEvents(kRankingType, std::move(onComplete), std::move(errorCallback));
  }
  // Reports nothing back, and the score is dropped while the service's score timer disallows a
  // post.
  static void UpdateScore(const std::string& eventId, int32_t score) {
    RankingEventRecords::UpdateScore(kRankingType, eventId, score);
  }
  static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, int32_t score,
                                           std::function<void(const std::vector<UserData>&)> onComplete,
                                           ErrorCallback errorCallback) {
    RankingEventRecords::UpdateScoreAndGetLeaderBoard(kRankingType, eventId, score, std::move(onComplete),
                                                      std::move(errorCallback));
  }
  static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback) {
    RankingEventRecords::ClaimReward(kRankingType, eventId, std::move(onSuccess), std::move(errorCallback));
  }
};

}  // namespace orq
