/*
 * Declares the records and calls for seasonal leaderboards. The reply records come in pairs: a raw
 * one filled straight from JSON, with ranges and players still packed as text, and a typed one
 * built from it by From. The event requests hand only typed records to their callbacks; the
 * parsers return the raw ones.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/core/ISerializableObject.h"
#include "sdk/core/ORQService.h"
#include "sdk/liveops/LeaderboardRecords.h"

namespace orq {

// Seasonal leaderboards: active seasons, score posts, lists, finished seasons and claims.
class ORQLeaderboadSeason {
 public:
  struct RewardTopRawData {
    std::string topRange;  // "first|last"
    std::string reward;
  };
  // Both ends come from topRange: "4|10" gives fromTop 4 and toTop 10, and an end that is not a
  // number reads as 0.
  struct RewardTopData {
    int32_t fromTop = 0;
    int32_t toTop = 0;
    std::string reward;
    static RewardTopData From(const RewardTopRawData& raw);  // throws without "|"
  };
  struct EventRawData {
    std::string id;
    std::string scoreType;
    int32_t eventType = 0;
    int64_t endTime = 0;
    int64_t endClaimTime = 0;
    std::vector<RewardTopRawData> rewards;
  };
  struct EventData {
    std::string id;
    std::string scoreType;
    int32_t eventType = 0;
    int64_t endTime = 0;
    int64_t endClaimTime = 0;
    std::vector<RewardTopData> rewards;
    static EventData From(const EventRawData& raw);
  };
  // The fields keep their defaults when the reply's entry is not an object, so a rank of 0 can
  // mean that nothing was read.
  struct EventFinishedRawData {
    std::string id;
    int32_t rank = 0;
    std::string reward;
    std::vector<std::string> topPlayerRawDatas;
  };
  struct EventFinishedData {
    std::string id;
    int32_t rank = 0;
    std::string reward;
    std::vector<LeaderboardItem> topPlayerDatas;
    static EventFinishedData From(const EventFinishedRawData& raw);
  };
  class LeaderboardSeasonUpdateScoreRequest : public ISerializableObject {
   public:
    // The parameter and the member share a name; in the initialiser list the inner eventId is the
    // parameter, which is moved into the member.
    LeaderboardSeasonUpdateScoreRequest(std::string eventId, int64_t score) : eventId(std::move(eventId)), score(score) {}
    std::string eventId;
    int64_t score = 0;
    std::string ToEngineJson() const override;
  };

  static void GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                  ErrorCallback errorCallback);
  static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              ErrorCallback errorCallback);
  static void GetLeaderBoard(const std::string& eventId, std::function<void(const LeaderboardInfo&)> onComplete,
                             ErrorCallback errorCallback);
  // The score is 64-bit here, while ranking events post int32_t scores. onComplete runs only for
  // the reply "1"; another reply goes to errorCallback as (200, "").
  static void UpdateScore(const std::string& eventId, int64_t score, std::function<void()> onComplete,
                          ErrorCallback errorCallback);
  static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback);

  // Reply readers (throw on text that is not the expected JSON).
  static std::vector<EventRawData> ParseEvents(const std::string& text);
  static std::vector<EventFinishedRawData> ParseFinished(const std::string& text);
};

}  // namespace orq
