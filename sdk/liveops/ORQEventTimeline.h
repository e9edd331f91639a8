/*
 * Pins the shared ranking event code to type 1. Only the query for active events is written for
 * this kind; finished events, score posts and claims pass straight to the base class with the
 * constant added.
 */
#pragma once
#include "sdk/liveops/RankingEventRecords.h"

namespace orq {

// Timeline ranking events (rankingType 1), offered by rating point.
class ORQEventTimeline : public RankingEventRecords {
 public:
  // Goes into the query strings and also selects the parameter order in the base class's
  // UpdateScoreAndGetLeaderBoard, which tests for exactly 1.
  static constexpr int kRankingType = 1;

  static void GetActiveEventsData(double ratingPoint, std::function<void(const std::vector<EventData>&)> onComplete,
                                  ErrorCallback errorCallback);
  static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              ErrorCallback errorCallback) {
    RankingEventRecords::GetFinishEvents(kRankingType, std::move(onComplete), std::move(errorCallback));
  }
  // Fire and forget; dropped unless the shared score timer allows a post.
  static void UpdateScore(const std::string& eventId, int32_t score) {
    RankingEventRecords::UpdateScore(kRankingType, eventId, score);
  }
  // Unlike UpdateScore, this does not consult the score timer, and it reports its outcome through
  // the callbacks.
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
