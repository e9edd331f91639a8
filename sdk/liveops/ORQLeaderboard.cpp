/*
 * Posts a score to the permanent leaderboard and reads its global and country lists. The two list
 * calls differ only in their path and share ListHandler, which turns the reply into a
 * LeaderboardInfo; the season leaderboard uses the same handler. A score post counts as done only
 * when the reply is exactly "1".
 */
#include "sdk/liveops/ORQLeaderboard.h"

#include "sdk/core/DomainHelper.h"
#include "sdk/liveops/LeaderboardRecords.h"
#include "sdk/liveops/LiveOpsRequest.h"

namespace orq {

SuccessCallback<std::string> ORQLeaderboard::ListHandler(std::function<void(const LeaderboardInfo&)> onComplete) {
  return [onComplete](std::optional<std::string> text) {
    // A failure here reaches the error callback as (500, reason).
    LeaderboardInfo info = LeaderboardInfo::FromRaw(LeaderboardInfoRaw::Parse(text.value_or("")));
    // Checked only after parsing, so an unreadable reply is still reported when no onComplete was
    // given.
    if (onComplete) onComplete(info);
  };
}

void ORQLeaderboard::GetLeaderBoardGlobal(std::function<void(const LeaderboardInfo&)> onComplete,
                                          ErrorCallback errorCallback) {
  LiveOpsRequest::Send("GET", DomainHelper::domainGame, "/api/leaderboard/global", std::nullopt,
                       ListHandler(std::move(onComplete)), std::move(errorCallback));
}

void ORQLeaderboard::GetLeaderBoardInCountry(std::function<void(const LeaderboardInfo&)> onComplete,
                                             ErrorCallback errorCallback) {
  LiveOpsRequest::Send("GET", DomainHelper::domainGame, "/api/leaderboard/country", std::nullopt,
                       ListHandler(std::move(onComplete)), std::move(errorCallback));
}

void ORQLeaderboard::UpdateScore(int64_t score, std::function<void()> onComplete, ErrorCallback errorCallback) {
  // errorCallback serves both ExactOne, for an unexpected reply, and Send, for a failed request,
  // so it is copied and not moved.
  LiveOpsRequest::Send("POST", DomainHelper::domainGame, "/api/leaderboard/update",
                       LeaderboardUpdateScoreRequest(score).ToEngineJson(),
                       LiveOpsRequest::ExactOne(std::move(onComplete), errorCallback), errorCallback);
}

}  // namespace orq
