#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/core/ISerializableObject.h"
#include "sdk/core/ORQService.h"

namespace orq {

// The records and requests shared by the two kinds of timed ranking events
// (timeline: rankingType 1, progress: rankingType 2). ORQEventTimeline and
// ORQEventProgress expose them as their own nested types.
class RankingEventRecords {
 public:
  struct RewardTopRawData {
    std::string topRange;  // "first|last"
    std::string reward;
  };
  struct RewardTopData {
    int32_t fromTop = 0;
    int32_t toTop = 0;
    std::string reward;
    static RewardTopData From(const RewardTopRawData& raw);  // throws without "|"
  };
  // triggerPoint is sent for progress events only (empty for timeline events).
  struct EventRawData {
    std::string id;
    std::string scoreType;
    std::string triggerPoint;
    int32_t eventType = 0;
    int64_t endTime = 0;
    int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopRawData> rewards;
  };
  struct EventData {
    std::string id;
    std::string scoreType;
    std::string triggerPoint;
    int32_t eventType = 0;
    int64_t endTime = 0;
    int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopData> rewards;
    static EventData From(const EventRawData& raw);
  };
  struct UserData {
    std::string userId;
    std::string userName;
    std::string avatar;
    int32_t score = 0;
    bool isSelf = false;
    // "userId|name|avatar|score[|anything]"; throws for fewer than four fields.
    static UserData FromPacked(const std::string& text);
  };
  struct EventFinishedRawData {
    std::string id;
    int32_t top = 0;
    std::string reward;
    std::string milestones;
    std::vector<std::string> topPlayerRawDatas;
  };
  struct EventFinishedData {
    std::string id;
    int32_t top = 0;
    std::string reward;
    std::string milestones;
    std::vector<UserData> topPlayerDatas;
    static EventFinishedData From(const EventFinishedRawData& raw);
  };
  class EventScoreUpdateData : public ISerializableObject {
   public:
    EventScoreUpdateData() = default;
    EventScoreUpdateData(std::string eventId, int32_t score) : eventId(std::move(eventId)), score(score) {}
    std::string eventId;
    int32_t score = 0;
    std::string ToEngineJson() const override;
  };

  // Reply readers (throw on text that is not the expected JSON).
  static EventRawData ParseEvent(const std::string& text);
  static std::vector<EventRawData> ParseEvents(const std::string& text);
  static std::vector<EventFinishedRawData> ParseFinished(const std::string& text);
  static std::vector<UserData> ParsePlayers(const std::string& text);

 protected:
  // The operations both kinds share, for rankingType 1 or 2.
  static void UpdateScore(int rankingType, const std::string& eventId, int32_t score);
  static void GetFinishEvents(int rankingType, std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              ErrorCallback errorCallback);
  static void UpdateScoreAndGetLeaderBoard(int rankingType, const std::string& eventId, int32_t score,
                                           std::function<void(const std::vector<UserData>&)> onComplete,
                                           ErrorCallback errorCallback);
  static void ClaimReward(int rankingType, const std::string& eventId, std::function<void()> onSuccess,
                          ErrorCallback errorCallback);
};

}  // namespace orq
